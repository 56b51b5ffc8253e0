#include "icons/qt/DuziSymbolFeatures.h"

#include "icons/DuziDesignedSymbol.h"
#include "icons/qt/DuziLibraryIcon.h"
#include "toolkit/render/LayerRenderer.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(DuziSymbolFeatures, AMarkDrawnFromAnIconMatchesThatIcon)
{
    QImage blank(64, 64, QImage::Format_ARGB32_Premultiplied);
    blank.fill(QColor(255, 255, 255, 40)); // alpha below 41 counts as empty
    EXPECT_FALSE(markFeatures(blank));
    EXPECT_FALSE(libraryIconFeatures("no-such-icon"));

    // The library's zap, drawn as a traced mark would be (white, offset in a larger square).
    LayerTree tree;
    tree.size = {200, 200};
    tree.layers.push_back(libraryIconLayer("lc.zap", 2, {40, 20, 150, 150}, {1, 1, 1, 1}));
    const QImage mark = LayerRenderer().renderImage(tree, 1);
    const auto box = opaqueBounds(mark);
    ASSERT_TRUE(box);
    EXPECT_GT(box->left(), 40);
    const auto features = markFeatures(mark);
    ASSERT_TRUE(features);
    ASSERT_EQ(features->size(), 1024u);
    const auto zap = libraryIconFeatures("zap");
    ASSERT_TRUE(zap);
    EXPECT_GT(designed_symbol::featureCorrelation(*features, *zap), 0.62);
    EXPECT_LT(designed_symbol::featureCorrelation(*features, *libraryIconFeatures("circle-dot")), 0.62);
}

} // namespace
} // namespace vorn
