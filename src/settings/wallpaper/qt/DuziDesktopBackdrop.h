#pragma once
// The plate behind the settings preview: a rounded grey plate, and over it the cache's desktop
// picture filling the plate (aspect kept, centred, the overflow cut), dimmed in the dark styling
// and lightened in the light one so the ring stays readable. Showing it starts the cache (a refresh
// when it already runs).

#include "settings/wallpaper/DuziWallpaperCache.h"

#include <QImage>
#include <QWidget>

namespace vorn {

class DuziDesktopBackdrop final : public QWidget {
public:
    static constexpr double kCornerRadius = 12;

    DuziDesktopBackdrop(DuziWallpaperCache& cache, bool isDark, QWidget* parent = nullptr);

    // The picture as drawn (for tests); null without one.
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void take(const DuziWallpaperImage& image);

    DuziWallpaperCache& cache_;
    bool isDark_;
    QImage picture_;
    Subscription imageWatch_;
};

} // namespace vorn
