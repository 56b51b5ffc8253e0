// The troubleshooting sheet as a person reaches it: the About page's Help & tour tab, its
// Troubleshooting card, then "Copy" on "Copy a report", which puts the report on the clipboard.

#include "SettingsWindowFixture.h"
#include "menubar/qt/DuziTroubleshootingSheet.h"
#include "model/DuziBrand.h"
#include "kit/qt/VDButton.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace vorn {
namespace {

void press(QWidget* widget)
{
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

TEST(DuziTroubleshootingSheet, OpensFromAboutAndCopiesTheReport)
{
    test::SettingsWindowFixture f;
    DuziConfiguration configuration;
    configuration.groups.push_back(DuziGroup{});
    const DuziAppProfileSet appRings;
    f.hosted.add(DuziHostedView::troubleshootingSheet, [&](const DuziHostedContext& context) -> QWidget* {
        DuziTroubleshootingServices services{
            .scheduler = f.services.scheduler,
            .facts =
                [&] {
                    DuziTroubleshootingFacts facts;
                    facts.global = &configuration;
                    facts.live = &configuration;
                    facts.appRings = &appRings;
                    facts.version = "2.3.1";
                    facts.build = "7";
                    facts.systemName = "Debian GNU/Linux 12 (bookworm)";
                    return facts;
                },
            .opensAtLogin = [] { return true; },
            .copy = [](const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); },
        };
        return new DuziTroubleshootingSheet(std::move(services), context.close, context.parent);
    });
    f.open();
    f.view().setPage(DuziSettingsPage::about);
    f.view().selectSubTab(1, DuziSettingsPage::about);
    f.sync();
    QWidget* card = test::findByName(&f.top(), QStringLiteral("Troubleshooting"));
    ASSERT_TRUE(card);
    QWidget* open = test::findByName(card, QStringLiteral("Open"));
    ASSERT_TRUE(open);
    press(open);
    f.sync();
    std::vector<DuziTroubleshootingSheet*> sheets;
    for (QWidget* widget : f.top().findChildren<QWidget*>())
        if (auto* sheet = dynamic_cast<DuziTroubleshootingSheet*>(widget)) sheets.push_back(sheet);
    ASSERT_EQ(sheets.size(), 1u);
    test::shoot(f.top(), "troubleshooting-over-about");

    QGuiApplication::clipboard()->clear();
    QWidget* copy = test::findByName(sheets[0], QStringLiteral("Copy"));
    ASSERT_TRUE(copy);
    press(copy);
    f.sync();
    const QString report = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(report.startsWith(QString::fromStdString(DuziBrand::name) + " 2.3.1 (build 7)\n")) << report.toStdString();
    EXPECT_TRUE(report.contains("Open at login: on\n")) << report.toStdString();
    EXPECT_TRUE(sheets[0]->copied());
}

} // namespace
} // namespace vorn
