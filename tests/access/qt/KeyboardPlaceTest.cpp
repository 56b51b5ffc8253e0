// The keyboard's place when a page rebuilds its controls: the focus moves to the control that took
// the deleted one's place, and only to one that truly stands for it.
#include "access/qt/KeyboardPlaceKeeper.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorn {
namespace {

// A switch that tells how it last got the focus.
class ProbeSwitch : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
    Qt::FocusReason reason = Qt::NoFocusReason;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        reason = event->reason();
        QCheckBox::focusInEvent(event);
    }
};

// A settings page that throws its rows away and makes them again, as pages do when a switch changes
// which rows show.
class RebuildingPage {
public:
    RebuildingPage()
    {
        static KeyboardPlaceKeeper* keeper = new KeyboardPlaceKeeper(qApp);
        (void)keeper;
        window_.resize(320, 480);
        new QVBoxLayout(&window_);
        buildSwitches({"Caption", "Name every slot"});
        window_.show();
        QApplication::setActiveWindow(&window_);
        QApplication::processEvents();
    }

    // Replaces every row with new ones, in one turn of the event loop.
    void build(const std::vector<std::function<QWidget*()>>& rows)
    {
        delete rows_;
        rows_ = new QWidget(&window_);
        auto* column = new QVBoxLayout(rows_);
        for (const auto& make : rows) column->addWidget(make());
        window_.layout()->addWidget(rows_);
        rows_->show();
    }
    void buildSwitches(const std::vector<QString>& switches)
    {
        std::vector<std::function<QWidget*()>> rows;
        for (const QString& name : switches) rows.push_back([name] { return aSwitch(name); });
        build(rows);
    }

    static QWidget* aSwitch(const QString& name)
    {
        auto* toggle = new ProbeSwitch(name);
        toggle->setAccessibleName(name);
        return toggle;
    }

    ProbeSwitch* named(const QString& name) const
    {
        for (auto* toggle : window_.findChildren<ProbeSwitch*>())
            if (toggle->accessibleName() == name) return toggle;
        return nullptr;
    }
    std::vector<ProbeSwitch*> allNamed(const QString& name) const
    {
        std::vector<ProbeSwitch*> out;
        for (auto* toggle : window_.findChildren<ProbeSwitch*>())
            if (toggle->accessibleName() == name) out.push_back(toggle);
        return out;
    }

    QWidget window_;
    QWidget* rows_ = nullptr;
};

void settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

TEST(KeyboardPlace, FocusFollowsOnlyToTheControlThatTookThePlace)
{
    struct Case {
        std::string what;
        std::function<void(RebuildingPage&)> rebuild;
        bool followed; // the focus is on a switch named "Name every slot" afterwards
    };
    const auto hidden = [] {
        QWidget* toggle = RebuildingPage::aSwitch("Name every slot");
        toggle->setVisible(false);
        return toggle;
    };
    const auto disabled = [] {
        QWidget* toggle = RebuildingPage::aSwitch("Name every slot");
        toggle->setEnabled(false);
        return toggle;
    };
    const auto button = [] {
        auto* other = new QPushButton("Name every slot");
        other->setAccessibleName("Name every slot");
        return other;
    };
    const std::vector<Case> cases = {
        {"the same switch made again", [](RebuildingPage& p) { p.buildSwitches({"Caption", "Name every slot", "Name size"}); }, true},
        {"made again at another place", [](RebuildingPage& p) { p.buildSwitches({"Name size", "Caption", "Name every slot"}); }, true},
        {"gone from the page", [](RebuildingPage& p) { p.buildSwitches({"Caption"}); }, false},
        {"another kind of control by that name", [button](RebuildingPage& p) { p.build({[] { return RebuildingPage::aSwitch("Caption"); }, button}); }, false},
        {"made again but hidden", [hidden](RebuildingPage& p) { p.build({[] { return RebuildingPage::aSwitch("Caption"); }, hidden}); }, false},
        {"made again but disabled", [disabled](RebuildingPage& p) { p.build({[] { return RebuildingPage::aSwitch("Caption"); }, disabled}); }, false},
    };
    for (const Case& c : cases) {
        RebuildingPage page;
        ProbeSwitch* before = page.named("Name every slot");
        before->setFocus(Qt::TabFocusReason);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), before) << c.what;
        c.rebuild(page);
        settle();
        auto* now = dynamic_cast<ProbeSwitch*>(QApplication::focusWidget());
        const bool followed = now && now->accessibleName() == "Name every slot";
        EXPECT_EQ(followed, c.followed) << c.what;
        if (followed) EXPECT_EQ(now->reason, Qt::TabFocusReason) << c.what << ": the ring shows only for keyboard focus";
    }
}

TEST(KeyboardPlace, LeavesAFocusClearedOnPurposeAndKeepsNoRingForAClick)
{
    {
        // Cleared on purpose (a field ended, a sheet closed): nothing takes it back.
        RebuildingPage page;
        ProbeSwitch* slot = page.named("Name every slot");
        slot->setFocus(Qt::TabFocusReason);
        settle();
        slot->clearFocus();
        settle();
        EXPECT_EQ(QApplication::focusWidget(), nullptr);
    }
    {
        // Clicked there: the replacement takes the focus, without the keyboard's ring.
        RebuildingPage page;
        page.named("Name every slot")->setFocus(Qt::MouseFocusReason);
        settle();
        page.buildSwitches({"Caption", "Name every slot"});
        settle();
        auto* now = dynamic_cast<ProbeSwitch*>(QApplication::focusWidget());
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->accessibleName(), "Name every slot");
        EXPECT_NE(now->reason, Qt::TabFocusReason);
    }
}

TEST(KeyboardPlace, OfTwoAlikeTheNearestTakesThePlace)
{
    RebuildingPage page;
    page.buildSwitches({"Reset", "Caption", "Reset"});
    settle();
    ProbeSwitch* lower = page.allNamed("Reset").back();
    lower->setFocus(Qt::TabFocusReason);
    settle();
    page.buildSwitches({"Reset", "Caption", "Reset"});
    settle();
    const auto alike = page.allNamed("Reset");
    ASSERT_EQ(alike.size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), alike.back());
}

} // namespace
} // namespace vorn
