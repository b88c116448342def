// How the treemap canvas paints one tile: nothing for a sliver, the fill always, the name and the size only
// where the tile has room for them.
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "SyntheticTree.h"
#include "shell/ContinuousCorners.h"
#include "storage/TreemapCanvas.h"

using namespace quarrow;
using quarrow::testing::dir;
using quarrow::testing::file;
using quarrow::testing::SyntheticTree;
using LaidOutNode = TreemapModel::LaidOutNode;

namespace {

// Pixels of the label colours (white, or nearly) inside `box`; the tile fills are all far darker.
int whitePixels(const QImage& image, const QRect& box)
{
    // Clipping to the image keeps pixelColor within valid coordinates. QRect's right() and
    // bottom() are inclusive, hence the <= in the loops; a box wholly off the image leaves an
    // empty intersection, so the count is 0.
    int count = 0;
    const QRect inside = box.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 200 && c.blue() > 200) ++count;
        }
    return count;
}

// Counts pixels with any opacity at all, so it tells painted from unpainted only on an image that
// was first filled with transparent.
int paintedPixels(const QImage& image, const QRect& box)
{
    int count = 0;
    const QRect inside = box.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) ++count;
    return count;
}

} // namespace

// Each test paints into a QImage through TreemapCanvas and reads the pixels back, so no window is
// needed. Qt Test calls a function's _data partner first, then runs the function once for each
// row.
class TreemapCanvasTest : public QObject {
    Q_OBJECT

  private slots:
    void labelsFollowTheTileSize_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<bool>("name");
        QTest::addColumn<bool>("size");
        // The slivers are long in the other direction, so one thin side alone must suppress the
        // tile. Likewise 60 by 100 and the 66 by 60 child are tall enough for text but too narrow,
        // while 100 by 30 and 100 by 41 differ only in height, which decides whether the size is
        // shown.
        QTest::newRow("1 point wide") << QRectF(10, 10, 1, 80) << 0 << false << false << false;
        QTest::newRow("1 point tall") << QRectF(10, 10, 120, 1) << 0 << false << false << false;
        QTest::newRow("60 by 100") << QRectF(10, 10, 60, 100) << 0 << true << false << false;
        QTest::newRow("100 by 30") << QRectF(10, 10, 100, 30) << 0 << true << true << false;
        QTest::newRow("100 by 41") << QRectF(10, 10, 100, 41) << 0 << true << true << true;
        QTest::newRow("child 66 by 60") << QRectF(10, 10, 66, 60) << 1 << true << false << false;
        QTest::newRow("child 100 by 50") << QRectF(10, 10, 100, 50) << 1 << true << true << true;
    }
    void labelsFollowTheTileSize()
    {
        QFETCH(QRectF, rect);
        QFETCH(int, depth);
        QFETCH(bool, filled);
        QFETCH(bool, name);
        QFETCH(bool, size);

        const SyntheticTree t = SyntheticTree::build(dir("top", {file("Quarterly report.pdf", 1'500'000'000)}));
        // The tile takes its label flag from TreemapModel::labelVisible, so the expected values
        // cover the model's decision and the canvas's drawing together. The tree stays in scope
        // because the tile refers to its node.
        const Rect r{rect.x(), rect.y(), rect.width(), rect.height()};
        const LaidOutNode tile{t.root->children()[0],
                               "/top/Quarterly report.pdf",
                               r,
                               TreemapModel::tileColor(3, depth, 1),
                               depth,
                               TreemapModel::labelVisible(r, depth)};

        // Larger than the biggest row reaches (130 across, 110 down), so paint or text that leaves
        // the tile still lands on the image and is counted.
        QImage image(200, 140, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner block destroys the painter, which ends painting before the pixels are
            // read.
            QPainter painter(&image);
            TreemapCanvas::draw(painter, tile);
        }
        const QRect whole = rect.toAlignedRect();
        // Half the area leaves room for rounded corners: 60 by 100 needs more than 3000 painted
        // pixels. The next check is stricter for slivers, where a single painted pixel anywhere
        // fails.
        QCOMPARE(paintedPixels(image, whole) > int(rect.width() * rect.height() / 2), filled);
        QCOMPARE(paintedPixels(image, image.rect()) > 0, filled);
        // The name's box, and the size's below it (within the tile).
        const QRect nameBox = QRectF(r.minX + 9, r.minY + 6, r.width - 18, 16).toAlignedRect();
        // Cut to the tile because the box can reach below it: at 100 by 30 it spans 32 to 46 while
        // the tile ends at 40.
        const QRect sizeBox = QRectF(r.minX + 9, r.minY + 22, r.width - 18, 14).toAlignedRect().intersected(whole);
        // More than ten whitish pixels count as text, so the result does not hang on the exact
        // glyph shapes.
        QCOMPARE(whitePixels(image, nameBox) > 10, name);
        QCOMPARE(whitePixels(image, sizeBox) > 10, size);
        // Nothing white strays outside the tile.
        QCOMPARE(whitePixels(image, image.rect()), whitePixels(image, whole));
    }

    // The tiles are filled straight into the image's pixels; the result must be the product's continuous corner
    // shape as the painter itself fills it, on displays of one and two pixels per point, in both pixel orders of
    // the images the scene graph paints into, and at the reduced opacity of a fade.
    void tilesHaveTheContinuousCornerShape_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("depth");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("opacity");
        // Carried as int columns and cast back to QImage::Format when the canvas is made.
        const int argb = QImage::Format_ARGB32_Premultiplied, rgba = QImage::Format_RGBA8888_Premultiplied;
        QTest::newRow("item") << QRectF(2.3, 3.6, 140.4, 61.7) << 0 << 1.0 << argb << 1.0;
        QTest::newRow("item, double density") << QRectF(2.3, 3.6, 140.4, 61.7) << 0 << 2.0 << argb << 1.0;
        QTest::newRow("item, other pixel order") << QRectF(2.3, 3.6, 140.4, 61.7) << 0 << 1.0 << rgba << 1.0;
        QTest::newRow("item, half faded") << QRectF(2.3, 3.6, 140.4, 61.7) << 0 << 1.0 << argb << 0.5;
        QTest::newRow("child") << QRectF(5.5, 10.25, 18.3, 13.1) << 1 << 1.0 << argb << 1.0;
        QTest::newRow("child, double density") << QRectF(5.5, 10.25, 18.3, 13.1) << 1 << 2.0 << argb << 1.0;
        QTest::newRow("child with reduced corners") << QRectF(4.5, 6.2, 9.2, 30) << 1 << 2.0 << argb << 1.0;
        QTest::newRow("child 7 points wide") << QRectF(40.6, 6.2, 7.1, 7.4) << 1 << 1.0 << argb << 1.0;
        // This tile spans -20.5 to 179.5 across and -10.25 to 89.75 down, beyond the 160 by 80
        // canvas on all four sides, so filling must be clipped to the image.
        QTest::newRow("tile past the image's edges") << QRectF(-20.5, -10.25, 200, 100) << 0 << 1.0 << argb << 1.0;
    }
    void tilesHaveTheContinuousCornerShape()
    {
        QFETCH(QRectF, rect);
        QFETCH(int, depth);
        QFETCH(double, scale);
        QFETCH(int, format);
        QFETCH(double, opacity);
        const SyntheticTree t = SyntheticTree::build(dir("top", {file("a", 10)}));
        const QColor colour(200, 120, 40);
        // The label flag is false because the reference image has no text to compare with.
        const LaidOutNode tile{t.root->children()[0],
                               "/top/a",
                               Rect{rect.x(), rect.y(), rect.width(), rect.height()},
                               colour,
                               depth,
                               false};
        // The size is in points: scale 2 gives 320 by 160 pixels, and the device pixel ratio lets
        // both painters use the same coordinates. The background is opaque so that partial
        // coverage and opacity show up in the colour channels, the only ones compared.
        auto canvas = [&] {
            QImage image(int(160 * scale), int(80 * scale), QImage::Format(format));
            image.setDevicePixelRatio(scale);
            image.fill(QColor(20, 20, 30));
            return image;
        };
        QImage drawn = canvas(), exact = canvas();
        {
            QPainter painter(&drawn);
            painter.setOpacity(opacity);
            TreemapCanvas::draw(painter, tile);
        }
        {
            QPainter painter(&exact);
            painter.setOpacity(opacity);
            // The rectangles have fractional edges, so the reference needs antialiasing to give
            // partly covered pixels their blended colour.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(ContinuousCorners::path(rect, TreemapCanvas::cornerRadius(depth)), colour);
        }
        int worst = 0;
        qint64 total = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor a = drawn.pixelColor(x, y), b = exact.pixelColor(x, y);
                // A pixel's difference is that of its worst channel, so one channel cannot hide
                // behind two that match.
                const int d = std::max(
                    {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
                worst = std::max(worst, d);
                total += d;
            }
        // Within a few levels on the edge pixels, and nowhere a whole pixel astray.
        QVERIFY2(worst <= 40, qPrintable(QString::number(worst)));
        // At full opacity a pixel filled in only one image differs by 180 in red (200 against 20),
        // so the limit of 1440 at scale 1 equals eight such pixels, and 5760 at scale 2 equals 32.
        // It catches many small errors that each pass the limit on the worst pixel.
        QVERIFY2(total <= 180 * 8 * scale * scale, qPrintable(QString::number(total)));
    }

    void childrenArePaintedOverTheirParent()
    {
        const SyntheticTree t = SyntheticTree::build(dir("top", {dir("A", {file("a", 10)})}));
        FileNode* a = t.root->children()[0];
        FileNode* inner = a->children()[0];
        // The child's rectangle lies wholly inside its parent's, and both labels are off so that
        // only fills reach the sampled pixels.
        const std::vector<LaidOutNode> tiles = {
            {a, "/top/A", Rect{0, 0, 100, 100}, QColor(200, 0, 0), 0, false},
            {inner, "/top/A/a", Rect{20, 50, 60, 40}, QColor(0, 0, 200), 1, false},
        };
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            TreemapCanvas::paintTiles(painter, tiles);
        }
        // Both tiles cover (50, 70), so blue there proves the child was painted later; (50, 20) is
        // above the child and must keep the parent's red.
        QCOMPARE(image.pixelColor(50, 70), QColor(0, 0, 200));
        QCOMPARE(image.pixelColor(50, 20), QColor(200, 0, 0));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // the rounded corner
    }
};

// Drawing text with QPainter needs a GUI application object for its fonts, which
// QTEST_GUILESS_MAIN would not create.
QTEST_MAIN(TreemapCanvasTest)
#include "TreemapCanvasTest.moc"
