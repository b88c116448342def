// The scanning screen in both stages: headline, path line, status and the active step, the counters as they
// rise, a long path shortened in the middle, and the still screen under reduced motion.
import QtQuick
import QtTest
import Quarrow

Item {
    id: window
    width: 1320
    height: 860

    Component {
        id: contentView
        ContentView {}
    }
    Component {
        id: scanningView
        ScanningView {}
    }
    Component {
        id: plainText
        Text { textFormat: Text.PlainText }
    }

    TestCase {
        name: "ScanningView"
        when: windowShown

        function cleanup() {
            fixture.releaseScan()
            Accessibility.reduceMotion = false
            tryCompare(AppState, "phase", "done", 5000)
        }

        function verifyStep(view, active) {
            for (let i = 1; i <= 3; ++i) {
                const title = findChild(findChild(view, "step" + i), "stepTitle")
                compare(title.font.weight, i === active ? Font.DemiBold : Font.Normal, "step " + i)
                verify(Qt.colorEqual(title.color, i === active ? UI.textPrimary : UI.textSecondary), "step " + i)
            }
        }

        function test_1_readingFiles() {
            const root = createTemporaryObject(contentView, window, { width: window.width, height: window.height })
            fixture.holdNextScan()
            AppState.startScan(fixture.home + "/Documents")
            const view = findChild(root, "ScanningView")
            verify(view)
            compare(findChild(view, "scanHeadline").text, "Finding your space.")
            compare(findChild(view, "scanPathLine").text, "Scanning ~/Documents")
            compare(findChild(view, "scanStatus").text, "Reading files")
            verifyStep(view, 1)
            compare(findChild(findChild(view, "bytesMetric"), "metricValue").text, "0 KB")
            compare(findChild(findChild(view, "filesMetric"), "metricValue").text, "0")

            const files = findChild(findChild(view, "filesMetric"), "metricValue")
            fixture.reportProgress(1111111, 1110000000)
            tryCompare(files, "text", "1,111,111")
            const narrowest = files.implicitWidth
            fixture.reportProgress(1234567, 2500000000)
            tryCompare(files, "text", "1,234,567")
            compare(findChild(findChild(view, "bytesMetric"), "metricValue").text, "2.50 GB")
            // The count keeps its width as its digits change.
            fuzzyCompare(files.implicitWidth, narrowest, 0.01)
            compare(findChild(view, "scanSpinner").visible, true)
            compare(findChild(view, "scanHourglass").visible, false)
            compare(findChild(view, "scanArtwork").animating, true)
            waitForRendering(root, 1000)
            grabImage(root).save(fixture.artefactDir + "/scanning.png")
        }

        function test_2_organizing() {
            // Standing on its own, the screen keeps showing the last stage after the results are published.
            const view = createTemporaryObject(scanningView, window, { width: 1100, height: 860 })
            fixture.prepareScan(0, 0)
            AppState.startScan(fixture.home)
            tryCompare(AppState, "scanStage", "Organizing your storage", 5000)
            compare(findChild(view, "scanHeadline").text, "Putting it all together.")
            compare(findChild(view, "scanPathLine").text, "Scanning your home folder")
            compare(findChild(view, "scanStatus").text, "Organizing your storage")
            verifyStep(view, 2)
            // The final totals of the fixture's tree: two files, 2,040,000 bytes.
            compare(findChild(findChild(view, "filesMetric"), "metricValue").text, "2")
            compare(findChild(findChild(view, "bytesMetric"), "metricValue").text, "2.0 MB")
        }

        function test_3_longPathIsShortenedInTheMiddle() {
            const view = createTemporaryObject(scanningView, window, { width: 700, height: 860 })
            let path = fixture.home
            for (let i = 0; i < 12; ++i)
                path += "/a folder with a rather long name " + i
            fixture.holdNextScan()
            AppState.startScan(path)
            const line = findChild(view, "scanPathLine")
            verify(line.text.startsWith("Scanning ~/a folder"))
            verify(line.truncated)
            compare(line.lineCount, 1)
            compare(line.elide, Text.ElideMiddle)
            verify(line.implicitWidth > line.width)
        }

        // A folder name that looks like markup is shown as it is written.
        function test_3a_pathLineShowsNamesVerbatim() {
            const view = createTemporaryObject(scanningView, window, { width: 1100, height: 860 })
            fixture.holdNextScan()
            AppState.startScan(fixture.home + "/x&lt;y")
            const line = findChild(view, "scanPathLine")
            compare(line.text, "Scanning ~/x&lt;y")
            const plain = createTemporaryObject(plainText, window, { text: line.text, font: line.font })
            fuzzyCompare(line.implicitWidth, plain.implicitWidth, 0.5)
        }

        function test_3b_aNarrowScreenWrapsTheHeadline() {
            const view = createTemporaryObject(scanningView, window, { width: 300, height: 860 })
            fixture.holdNextScan()
            AppState.startScan(fixture.home)
            const headline = findChild(view, "scanHeadline")
            verify(headline.lineCount > 1)
            compare(headline.truncated, false)
            tryVerify(() => headline.height >= headline.contentHeight - 0.5, 1000, headline.height + " < " + headline.contentHeight)
            // The path line keeps its place below both lines.
            const pathLine = findChild(view, "scanPathLine")
            fuzzyCompare(pathLine.y - (headline.y + headline.height), 8, 0.5)
        }

        function test_4_reducedMotionStandsStill() {
            Accessibility.reduceMotion = true
            const view = createTemporaryObject(scanningView, window, { width: 1100, height: 860 })
            fixture.holdNextScan()
            AppState.startScan(fixture.home)
            compare(findChild(view, "scanHourglass").visible, true)
            compare(findChild(view, "scanSpinner").visible, false)
            const artwork = findChild(view, "scanArtwork")
            compare(artwork.animating, false)
            const frames = artwork.frameCount
            wait(150)
            compare(artwork.frameCount, frames)
        }

        function test_5_scanOfTheWholeDisk() {
            fixture.setDiskAccess(true)
            const view = createTemporaryObject(scanningView, window, { width: 1100, height: 860 })
            fixture.holdNextScan()
            AppState.startScan("/")
            compare(findChild(view, "scanPathLine").text, "Scanning your disk")
        }
    }
}
