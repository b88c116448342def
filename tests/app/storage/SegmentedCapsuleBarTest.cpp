// How the segmented capsule bar paints: each segment in its colour at its place, the gaps (if any) left as
// background, no seam between segments that meet, and nothing outside the capsule's round ends. And how every
// bar's segments are fitted to it: minimums kept, the row ending at the bar's end, proportions kept otherwise.
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <numeric>
#include <vector>

#include "storage/SegmentedCapsuleBar.h"

using namespace quarrow;

namespace {

// Paints the bar straight into an image, without a window. The image starts transparent, so a
// pixel's alpha tells whether anything was painted there. The default size makes row 7 the middle
// row, which the tests sample.
QImage render(const QVariantList& widths, const QList<QColor>& colors, qreal gap, QSizeF size = {200, 14})
{
    SegmentedCapsuleBar bar;
    bar.setSize(size);
    bar.setWidths(widths);
    bar.setColors(colors);
    bar.setGap(gap);
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    bar.paint(&painter);
    // Painting must be finished before the image is handed out, since the painter still refers to
    // it.
    painter.end();
    return image;
}

// Opaque colours, so that they come back unchanged from the premultiplied format and can be
// compared exactly.
const QColor red(200, 0, 0), green(0, 160, 0), blue(0, 0, 200);

} // namespace

class SegmentedCapsuleBarTest : public QObject {
    Q_OBJECT

  private slots:
    void segmentsAndGaps_data()
    {
        QTest::addColumn<QVariantList>("widths");
        QTest::addColumn<QList<QColor>>("colors");
        QTest::addColumn<qreal>("gap");
        // Columns sampled in the middle row, and the colour each must show (transparent: background).
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QList<QColor>>("expected");

        const QColor none(Qt::transparent);
        // The edges lie at 60.5 and 140. The samples are taken well inside each segment, away from
        // the blended pixel at 60.
        QTest::newRow("meeting segments") << QVariantList{60.5, 79.5, 60} << QList<QColor>{red, green, blue} << qreal(0)
                                          << QList<int>{30, 100, 170} << QList<QColor>{red, green, blue};
        // 60 + 2 + 76 + 2 + 60 = 200: the gaps cover columns 60 and 61, then 138 and 139, and all
        // four are sampled.
        QTest::newRow("with gaps") << QVariantList{60, 76, 60} << QList<QColor>{red, green, blue} << qreal(2)
                                   << QList<int>{30, 60, 61, 100, 138, 139, 170}
                                   << QList<QColor>{red, none, none, green, none, none, blue};
        // The second segment ends at 152 + 46 = 198. The last two columns are the gap before a
        // segment of no width, and the one before it must not run on into them.
        QTest::newRow("an empty last segment after a gap")
            << QVariantList{150, 46, 0} << QList<QColor>{red, green, blue} << qreal(2) << QList<int>{75, 175, 198}
            << QList<QColor>{red, green, none};
        QTest::newRow("fewer colours than segments: the last one again")
            << QVariantList{100, 50, 50} << QList<QColor>{red, green} << qreal(0) << QList<int>{50, 125, 175}
            << QList<QColor>{red, green, green};
        // The widths end at 150, but column 190 must still be green. This row has no gap; the row
        // above shows that a bar with gaps is not filled up in this way.
        QTest::newRow("meeting segments short of the end: the last runs on")
            << QVariantList{100, 50} << QList<QColor>{red, green} << qreal(0) << QList<int>{50, 125, 190}
            << QList<QColor>{red, green, green};
        QTest::newRow("no colours: nothing") << QVariantList{100, 100} << QList<QColor>{} << qreal(0)
                                             << QList<int>{50, 150} << QList<QColor>{none, none};
    }

    void segmentsAndGaps()
    {
        QFETCH(QVariantList, widths);
        QFETCH(QList<QColor>, colors);
        QFETCH(qreal, gap);
        QFETCH(QList<int>, columns);
        QFETCH(QList<QColor>, expected);
        const QImage image = render(widths, colors, gap);
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QColor pixel = image.pixelColor(columns[i], 7);
            // For background only the alpha counts.
            if (expected[i].alpha() == 0)
                QVERIFY2(pixel.alpha() == 0, qPrintable(QStringLiteral("column %1").arg(columns[i])));
            else
                QCOMPARE(pixel, expected[i]);
        }
    }

    void meetingSegmentsLeaveNoSeam()
    {
        // Edges at fractions of a pixel: two antialiased edges side by side would let the background through.
        const QImage image = render({33.3, 33.3, 33.4, 50.2, 49.8}, {red, green, blue, red, green}, 0);
        // The first edge is at 33.3. If pixel 33 were 30% covered by red and then 70% by green,
        // its alpha would be 0.3 + 0.7 × 0.7 = 0.79, not 1. Ten columns at each end are left out
        // because of the round ends.
        for (int x = 10; x < 190; ++x)
            QCOMPARE(qAlpha(image.pixel(x, 7)), 255);
    }

    void fittedWidths_data()
    {
        QTest::addColumn<QList<double>>("wanted");
        QTest::addColumn<QList<double>>("minimums");
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<double>>("fitted");

        QTest::newRow("as wanted when they fit")
            << QList<double>{300, 100} << QList<double>{2, 2} << 400.0 << QList<double>{300, 100};
        QTest::newRow("a sliver gets its minimum from the wide one")
            << QList<double>{999, 1} << QList<double>{2, 2} << 1000.0 << QList<double>{998, 2};
        // The two slivers take 4 of the 800, and the 796 left are split 3 to 1 like the wanted 600
        // and 200: 597 and 199.
        QTest::newRow("the wider ones give in proportion")
            << QList<double>{600, 200, 0.5, 0.5} << QList<double>{2, 2, 2, 2} << 800.0 << QList<double>{597, 199, 2, 2};
        // The empty segment takes 2, which leaves 99 for 102.01. Scaled to that, the second would
        // get 1.95, so it is held at 2 as well and the first gets 97. One round of scaling is not
        // enough.
        QTest::newRow("giving brings one more down to its minimum")
            << QList<double>{100, 2.01, 0} << QList<double>{2, 2, 2} << 101.0 << QList<double>{97, 2, 2};
        // Raised to its minimum, the row adds up to 153 of 160. The 7 left over are not shared
        // out.
        QTest::newRow("a row short of the bar stays short")
            << QList<double>{100, 1, 50} << QList<double>{3, 3, 0} << 160.0 << QList<double>{100, 3, 50};
        // The minimums need 6 and there are 3, so each is halved. The wanted widths no longer
        // matter.
        QTest::newRow("minimums alone too wide: the same share of each")
            << QList<double>{5, 5, 1} << QList<double>{2, 2, 2} << 3.0 << QList<double>{1, 1, 1};
        QTest::newRow("no width yet") << QList<double>{3, 1} << QList<double>{2, 2} << 0.0 << QList<double>{0, 0};
        QTest::newRow("no segments") << QList<double>{} << QList<double>{} << 500.0 << QList<double>{};
    }
    void fittedWidths()
    {
        QFETCH(QList<double>, wanted);
        QFETCH(QList<double>, minimums);
        QFETCH(double, width);
        QFETCH(QList<double>, fitted);
        const std::vector<double> got = fitSegmentWidths(std::vector<double>(wanted.begin(), wanted.end()),
                                                         std::vector<double>(minimums.begin(), minimums.end()), width);
        // Checked first, because the loop uses the expected size to index the result.
        QCOMPARE(qsizetype(got.size()), fitted.size());
        for (qsizetype i = 0; i < fitted.size(); ++i)
            QVERIFY2(std::abs(got[std::size_t(i)] - fitted[i]) < 1e-9,
                     qPrintable(QStringLiteral("segment %1: %2").arg(i).arg(got[std::size_t(i)])));
    }

    // A home of one large download and many tiny categories, the bar as wide as at the window's minimum and
    // far wider: the row ends at the bar's end, every segment shows, the largest stays first, and the segments
    // above the minimum keep their proportions.
    void manySlivers()
    {
        std::vector<double> bytes = {3.2e9, 4e8, 2e8};
        // From 1,000,000 down to 300,000 bytes. Even at a width of 2,400 the largest of these
        // wants only about 0.6, so all eight end at the minimum of 2.
        for (int i = 0; i < 8; ++i)
            bytes.push_back(1e6 - i * 1e5);
        const double total = std::accumulate(bytes.begin(), bytes.end(), 0.0);
        for (const double width : {772.0, 2400.0}) {
            std::vector<double> wanted;
            for (double b : bytes)
                wanted.push_back(width * b / total);
            // The wanted widths already fill the bar, so whatever the slivers gain must come from
            // the three large segments. At 772 those share 772 - 16 = 756.
            const std::vector<double> got = fitSegmentWidths(wanted, std::vector<double>(bytes.size(), 2), width);
            QVERIFY(std::abs(std::accumulate(got.begin(), got.end(), 0.0) - width) < 1e-9);
            for (std::size_t i = 0; i < got.size(); ++i) {
                // Compared without tolerance: a segment at its minimum must get exactly that
                // number, not a scaled value close to it.
                QVERIFY(got[i] >= 2);
                if (i > 0) QVERIFY(got[i] <= got[i - 1]);
            }
            // 3.2e9 to 4e8 is 8 to 1, and 4e8 to 2e8 is 2 to 1. Both ratios hold only if the large
            // segments shrink by the same factor.
            QVERIFY(std::abs(got[0] / got[1] - 8.0) < 1e-9);
            QVERIFY(std::abs(got[1] / got[2] - 2.0) < 1e-9);
            QCOMPARE(got.back(), 2.0);
        }
    }

    void roundEnds()
    {
        const QImage image = render({100, 100}, {red, green}, 0);
        for (const QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 13), QPoint(199, 13)})
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        // Close to the ends but in the middle row, where the curve takes almost nothing away, so
        // the colour must be full.
        QCOMPARE(image.pixelColor(3, 7), red);
        QCOMPARE(image.pixelColor(196, 7), green);
    }
};

QTEST_MAIN(SegmentedCapsuleBarTest)
#include "SegmentedCapsuleBarTest.moc"
