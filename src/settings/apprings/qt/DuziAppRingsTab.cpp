#include "settings/apprings/qt/DuziAppRingsTab.h"

#include "settings/apprings/DuziAppRingsPageHost.h"
#include "settings/apprings/qt/DuziAppRingsCardView.h"
#include "settings/apprings/qt/DuziAppTileGrid.h"
#include "settings/apprings/qt/DuziAppTileView.h"
#include "settings/apprings/qt/DuziDisclosureRowView.h"
#include "settings/apprings/qt/DuziSectionHeaderView.h"
#include "kit/ContentScale.h"
#include "kit/qt/DuziKitLabel.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace vorn {
namespace {

int tabPx(double contentUnits) { return static_cast<int>(std::lround(toPixels(contentUnits))); }
constexpr double kTabOff = 0.55;

} // namespace

DuziAppRingsTab::DuziAppRingsTab(DuziAppRingsPageHost& host, QWidget* parent)
    : KitWidget(parent), page_(std::make_unique<DuziAppRingsPage>(host))
{
    setAccessibleName(QStringLiteral("Apps"));
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(tabPx(10));
    card_ = new DuziAppRingsCardView(*page_, this);
    cardFade_ = new QGraphicsOpacityEffect(card_);
    card_->setGraphicsEffect(cardFade_);
    outer_->addWidget(card_);
    notice_ = new DuziKitLabel({}, 12 / kContentScale, 400, 178, 106, this);
    notice_->setWraps(true);
    notice_->setAccessibleName(QStringLiteral("Notice"));
    lists_ = new QWidget(this);
    outer_->addWidget(lists_);
    outer_->addWidget(notice_);
    outer_->addStretch(1);
    rebuild();
    page_->setOnChange([this] { scheduleRebuild(); });
}

DuziAppRingsTab::~DuziAppRingsTab()
{
    page_->setOnChange({});
}

void DuziAppRingsTab::scheduleRebuild()
{
    card_->refresh();
    if (rebuildDue_) return;
    rebuildDue_ = true;
    // Several changes in one turn (an edit publishes the set and the configuration) draw once.
    QTimer::singleShot(0, this, [this] { rebuild(); });
}

std::map<std::string, DuziAppTileGrid*> DuziAppRingsTab::grids() const
{
    std::map<std::string, DuziAppTileGrid*> shown;
    for (const auto& [key, grid] : grids_)
        if (grid) shown.emplace(key, grid.data());
    return shown;
}

QWidget* DuziAppRingsTab::tileGrid(const std::string& key, const std::vector<DuziAppRingsEntry>& entries)
{
    DuziAppTileGrid* grid = nullptr;
    if (auto found = previousGrids_.find(key); found != previousGrids_.end() && found->second) {
        grid = found->second.data();
        previousGrids_.erase(found);
    } else {
        DuziAppRingsPage* page = page_.get();
        DuziAppTileActions actions{
            [page](const DuziAppRingsEntry& entry, bool on) { page->switchApp(entry, on); },
            [page](const DuziAppRingsEntry& entry) { page->showTileMenu(entry); },
            [page](const DuziAppRingsEntry& entry) { page->setUpApp(entry); },
            [page](const DuziAppRingsEntry& entry) { page->editApp(entry); },
        };
        grid = new DuziAppTileGrid(std::move(actions), [page](const DuziAppRingsEntry& entry) { return page->tile(entry); });
    }
    grid->setEntries(entries, page_->hovered());
    grids_[key] = grid;
    return grid;
}

QWidget* DuziAppRingsTab::block(QWidget* header, const std::string& gridKey, const std::vector<DuziAppRingsEntry>* grid)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(tabPx(12));
    header->setParent(box);
    layout->addWidget(header);
    if (grid) {
        QWidget* tiles = tileGrid(gridKey, *grid);
        layout->addWidget(tiles);
        tiles->show();
    }
    return box;
}

QWidget* DuziAppRingsTab::disclosure(const std::string& key, const std::string& symbol, const std::string& title,
                                     const std::vector<DuziAppRingsEntry>& entries, bool gridWhenOpen)
{
    const bool open = page_->isExpanded(key);
    DuziAppRingsPage* page = page_.get();
    auto* row = new DuziDisclosureRowView(symbol, QString::fromStdString(title), entries, open,
                                          [page, key] { page->toggleExpanded(key); });
    return block(row, key, open && gridWhenOpen ? &entries : nullptr);
}

void DuziAppRingsTab::rebuild()
{
    rebuildDue_ = false;
    card_->refresh();
    const bool on = page_->host().appProfiles().value().isEnabled;
    // The fade only while app rings are off: an effect draws its widgets through a picture, and a
    // focused text field does not come through that unharmed.
    cardFade_->setOpacity(on ? 1 : kTabOff);
    cardFade_->setEnabled(!on);

    // Rebuilt whole: the lists follow every change of the set, the catalogue and the search. The
    // grids move over to the new lists, and only the tiles in view are made again or updated.
    previousGrids_ = std::move(grids_);
    grids_.clear();
    QWidget* old = lists_;
    lists_ = new QWidget(this);
    delete outer_->replaceWidget(old, lists_);
    old->hide();
    old->deleteLater();
    auto* fade = new QGraphicsOpacityEffect(lists_);
    fade->setOpacity(on ? 1 : kTabOff);
    fade->setEnabled(!on);
    lists_->setGraphicsEffect(fade);
    auto* layout = new QVBoxLayout(lists_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(tabPx(22));

    const std::vector<DuziAppRingsSection> sections = page_->sections();
    if (!page_->query().empty()) {
        for (const DuziAppRingsSection& section : sections)
            layout->addWidget(block(new DuziSectionHeaderView(duzi_app_rings::sectionSymbol(section.title),
                                                              QString::fromStdString(section.title), section.apps.size()),
                                    "found:" + section.title, &section.apps));
    } else {
        const DuziAppRingsGroups groups = page_->groups();
        if (!groups.inUse.empty()) {
            layout->addWidget(block(new DuziSectionHeaderView("circle.hexagongrid.fill", QStringLiteral("In use"),
                                                              groups.inUse.size()),
                                    "inUse", &groups.inUse));
        } else if (!sections.empty()) {
            auto* hint = new DuziKitLabel(
                QStringLiteral("No app has its own ring yet. Open “Add more apps” and press Set up on any app."),
                12.5 / kContentScale, 400, 178, 106);
            hint->setWraps(true);
            layout->addWidget(hint);
        }
        if (!groups.switchedOff.empty()) layout->addWidget(disclosure("off", "poweroff", "Switched off", groups.switchedOff));
        if (!groups.more.empty()) {
            std::vector<DuziAppRingsEntry> all;
            for (const DuziAppRingsSection& section : groups.more) all.insert(all.end(), section.apps.begin(), section.apps.end());
            auto* more = new QWidget;
            auto* moreLayout = new QVBoxLayout(more);
            moreLayout->setContentsMargins(0, 0, 0, 0);
            moreLayout->setSpacing(tabPx(20));
            moreLayout->addWidget(disclosure("more", "plus.app.fill", "Add more apps", all, false));
            if (page_->isExpanded("more")) {
                for (const DuziAppRingsSection& section : groups.more) {
                    if (section.title == duzi_app_rings::otherAppsTitle)
                        moreLayout->addWidget(disclosure("others", duzi_app_rings::sectionSymbol(section.title),
                                                         section.title, section.apps));
                    else
                        moreLayout->addWidget(block(new DuziSectionHeaderView(duzi_app_rings::sectionSymbol(section.title),
                                                                              QString::fromStdString(section.title),
                                                                              section.apps.size()),
                                                    "section:" + section.title, &section.apps));
                }
            }
            layout->addWidget(more);
        }
    }
    // Grids of lists no longer shown go with the old lists.
    previousGrids_.clear();
    notice_->setVisible(page_->notice().has_value());
    notice_->setText(QString::fromStdString(page_->notice().value_or(std::string())));
    lists_->show();
    updateGeometry();
}

} // namespace vorn
