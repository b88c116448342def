// The welcome screen: its two ways into a scan, the folder chooser and its outcomes, the column's width and
// the still storage map.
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
        id: welcomeView
        WelcomeView {}
    }

    TestCase {
        name: "WelcomeView"
        when: windowShown

        function cleanup() {
            fixture.releaseScan()
        }

        function test_1_render() {
            const root = createTemporaryObject(contentView, window, { width: window.width, height: window.height })
            const view = findChild(root, "WelcomeView")
            verify(view)
            compare(findChild(view, "headline").text, "Make room for\nwhat’s next.")
            compare(findChild(findChild(view, "scanDiskButton"), "buttonLabel").text, "Scan my disk")
            waitForRendering(root, 1000)
            grabImage(root).save(fixture.artefactDir + "/welcome.png")
        }

        // Every text is as tall as its wrapped lines, whatever the width.
        function verifyTextsFit(item) {
            if (item.lineCount !== undefined && item.visible)
                verify(item.height >= item.contentHeight - 0.5,
                       JSON.stringify(item.text) + " " + item.height + " < " + item.contentHeight)
            for (let i = 0; i < item.children.length; ++i)
                verifyTextsFit(item.children[i])
        }

        function test_2_layoutKeepsItsSpacing_data() {
            return [{ tag: "wide", width: 1400 }, { tag: "regular", width: 1099 }, { tag: "narrow", width: 760 }]
        }

        function test_2_layoutKeepsItsSpacing(data) {
            const view = createTemporaryObject(welcomeView, window, { width: data.width, height: 860 })
            const column = findChild(view, "welcomeColumn")
            waitForRendering(view, 1000)
            verifyTextsFit(view)
            // Every child of the column sits 28 points below the one above.
            for (let i = 1; i < column.children.length; ++i) {
                const above = column.children[i - 1], item = column.children[i]
                fuzzyCompare(item.y - (above.y + above.height), 28, 0.5, "child " + i)
            }
            const text = findChild(view, "heroText")
            for (let i = 1; i < text.children.length; ++i) {
                const above = text.children[i - 1], item = text.children[i]
                fuzzyCompare(item.y - (above.y + above.height), 18, 0.5, "hero text child " + i)
            }
            // The two halves of the hero row share its width.
            compare(text.width, findChild(view, "artworkCard").width)
        }

        function test_3_columnIsCentredAndAtMost1200Wide() {
            const view = createTemporaryObject(welcomeView, window, { width: 1600, height: 860 })
            const column = findChild(view, "welcomeColumn")
            compare(column.width, 1200 - 72)
            compare(column.x, (1600 - 1200) / 2 + 36)
            const narrow = createTemporaryObject(welcomeView, window, { width: 800, height: 500 })
            compare(findChild(narrow, "welcomeColumn").width, 800 - 72)
            verify(narrow.contentHeight > 500)
        }

        function test_4_scanMyDiskAsksForTheWholeDisk() {
            const view = createTemporaryObject(welcomeView, window, { width: 1100, height: 860 })
            fixture.setDiskAccess(false)
            mouseClick(findChild(view, "scanDiskButton"))
            compare(AppState.phase, "diskAccess")
            AppState.leaveDiskAccess()
            fixture.setDiskAccess(true)
            fixture.holdNextScan()
            mouseClick(findChild(view, "scanDiskButton"))
            compare(AppState.phase, "scanning")
            compare(AppState.scanPath, "/")
            fixture.releaseScan()
            tryCompare(AppState, "phase", "done", 5000)
        }

        function test_5_folderChooser() {
            const view = createTemporaryObject(welcomeView, window, { width: 1100, height: 860 })
            const dialog = findChild(view, "folderDialog")
            verify(dialog)
            compare(dialog.acceptLabel, "Scan")
            mouseClick(findChild(view, "chooseFolderCard"))
            tryCompare(dialog, "visible", true)

            // Cancelled: nothing starts.
            const phase = AppState.phase
            dialog.reject()
            compare(AppState.phase, phase)

            // Chosen: the folder's path goes to the scan as it is.
            fixture.holdNextScan()
            view.chooseFolder()
            dialog.selectedFolder = "file://" + fixture.home + "/Documents"
            dialog.accept()
            compare(AppState.phase, "scanning")
            compare(AppState.scanPath, fixture.home + "/Documents")
        }

        function test_6_theMapStandsStill() {
            const view = createTemporaryObject(welcomeView, window, { width: 1100, height: 860 })
            const artwork = findChild(view, "welcomeArtwork")
            compare(artwork.active, false)
            compare(artwork.animating, false)
            compare(artwork.height, 240)
            wait(150)
            compare(artwork.frameCount, 0)
        }
    }
}
