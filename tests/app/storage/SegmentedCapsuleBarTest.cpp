// How the segmented capsule bar paints: each segment in its colour at its place, the gaps (if any) left as
// background, no seam between segments that meet, and nothing outside the capsule's round ends.
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "storage/SegmentedCapsuleBar.h"

using namespace quarrow;

namespace {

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
    painter.end();
    return image;
}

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
        QTest::newRow("meeting segments") << QVariantList{60.5, 79.5, 60} << QList<QColor>{red, green, blue} << qreal(0)
                                          << QList<int>{30, 100, 170} << QList<QColor>{red, green, blue};
        QTest::newRow("with gaps") << QVariantList{60, 76, 60} << QList<QColor>{red, green, blue} << qreal(2)
                                   << QList<int>{30, 60, 61, 100, 138, 139, 170}
                                   << QList<QColor>{red, none, none, green, none, none, blue};
        QTest::newRow("an empty last segment after a gap")
            << QVariantList{150, 46, 0} << QList<QColor>{red, green, blue} << qreal(2) << QList<int>{75, 175, 198}
            << QList<QColor>{red, green, none};
        QTest::newRow("fewer colours than segments: the last one again")
            << QVariantList{100, 50, 50} << QList<QColor>{red, green} << qreal(0) << QList<int>{50, 125, 175}
            << QList<QColor>{red, green, green};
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
        for (int x = 10; x < 190; ++x)
            QCOMPARE(qAlpha(image.pixel(x, 7)), 255);
    }

    void roundEnds()
    {
        const QImage image = render({100, 100}, {red, green}, 0);
        for (const QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 13), QPoint(199, 13)})
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        QCOMPARE(image.pixelColor(3, 7), red);
        QCOMPARE(image.pixelColor(196, 7), green);
    }
};

QTEST_MAIN(SegmentedCapsuleBarTest)
#include "SegmentedCapsuleBarTest.moc"
