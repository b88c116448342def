// The sidebar with results of the home folder: rows enabled and selected, the unreadable-items notice, the
// Trash banner either side of its threshold, and Rescan.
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

    SignalSpy {
        id: sectionSpy
        target: AppState
        signalName: "sectionChanged"
    }

    TestCase {
        id: test
        name: "SidebarAfterScan"
        when: windowShown

        readonly property var sections: ["System Data", "Dev Junk", "Categories", "Browse", "Treemap",
                                         "Large Files", "Search"]
        property var view: null

        function initTestCase() {
            fixture.setVolume(994662584320, 301234567890)
            fixture.setDiskAccess(false)
            view = contentView.createObject(window, { width: window.width, height: window.height })
            verify(view)
        }

        function cleanupTestCase() {
            view.destroy()
        }

        function child(name) {
            const item = findChild(view, name)
            verify(item, name)
            return item
        }

        function scanHome(trashBytes, skipped) {
            fixture.prepareScan(trashBytes, skipped)
            AppState.startScan(fixture.home)
            tryCompare(AppState, "phase", "done", 5000)
        }

        function test_1_rowsAfterAScanOfTheHomeFolder() {
            scanHome(100000001, 1234)
            for (const section of sections) {
                const row = child("navRow_" + section)
                compare(findChild(row, "navButton").enabled, true, section)
                compare(row.opacity, 1, section)
                compare(row.tooltip, "", section)
                compare(row.isSelected, section === "System Data", section)
            }
            const selected = child("navRow_System Data")
            verify(Qt.colorEqual(selected.fill, UI.selectedRowBorder))
            compare(findChild(selected, "navRowSelection").visible, true)
            compare(findChild(selected, "navTitle").font.weight, Font.DemiBold)
            compare(findChild(child("navRow_Browse"), "navTitle").font.weight, Font.Normal)
        }

        function test_2_noticesAndRescan() {
            const notice = child("unreadableNotice")
            compare(notice.visible, true)
            compare(findChild(notice, "noticeTitle").text, "1,234 items couldn't be read")
            compare(findChild(notice, "noticeDetail").text, "Review disk access to include more locations.")
            compare(findChild(notice, "noticeLink").text, "Grant access")

            const banner = child("trashBanner")
            compare(banner.visible, true)
            compare(findChild(banner, "noticeTitle").text, "100.0 MB waiting in your Trash")
            compare(findChild(banner, "noticeDetail").text, "The space isn't free until the Trash is emptied.")
            compare(findChild(banner, "noticeLink").text, "Open Trash in Finder")
            compare(child("rescanButton").visible, true)
            waitForRendering(view, 1000)
            grabImage(view).save(fixture.artefactDir + "/sidebar-done.png")
        }

        function test_2b_openTrashOpensTheDesktopsTrash() {
            const link = findChild(child("trashBanner"), "noticeLink")
            fixture.recordOpenedUrls(true)
            mouseClick(link)
            compare(fixture.openedUrls, ["trash:///"])
            // A desktop without a Trash location gets the Trash folder itself.
            fixture.recordOpenedUrls(false)
            mouseClick(link)
            compare(fixture.openedUrls, ["file://" + fixture.home + "/.local/share/Trash/files"])
            compare(AppState.trashPath, fixture.home + "/.local/share/Trash/files")
        }

        function test_3_hoverLightsAnAvailableRow() {
            const row = child("navRow_Treemap")
            mouseMove(row, row.width - 10, row.height / 2)
            tryCompare(row, "hovering", true)
            verify(Qt.colorEqual(row.fill, UI.elevated))
            tryCompare(findChild(row, "navRowHover"), "opacity", 1, 1000)
            mouseMove(window, 700, 400)
            tryCompare(row, "hovering", false)
        }

        function test_4_choosingSections() {
            // A click on the empty part of a row counts.
            const browse = child("navRow_Browse")
            mouseClick(browse, browse.width - 8, browse.height / 2)
            compare(AppState.section, "Browse")
            compare(browse.isSelected, true)
            compare(child("navRow_System Data").isSelected, false)
            sectionSpy.clear()
            mouseClick(browse)
            compare(sectionSpy.count, 0)
            compare(AppState.section, "Browse")
        }

        function test_5_trashAtTheThresholdShowsNoBanner() {
            fixture.prepareScan(100000000, 0)
            mouseClick(child("rescanButton"))
            compare(AppState.phase, "scanning")
            compare(AppState.scanPath, fixture.home)
            tryCompare(AppState, "phase", "done", 5000)
            compare(child("trashBanner").visible, false)
            compare(child("unreadableNotice").visible, false)
            // The published scan chose its section again.
            compare(child("navRow_System Data").isSelected, true)
        }

        function test_6_grantAccessOpensTheAccessScreen() {
            scanHome(0, 51)
            const notice = child("unreadableNotice")
            compare(notice.visible, true)
            compare(findChild(notice, "noticeTitle").text, "51 items couldn't be read")
            mouseClick(findChild(notice, "noticeLink"))
            compare(AppState.phase, "diskAccess")
            compare(notice.visible, false)
            compare(child("rescanButton").visible, false)
            compare(findChild(child("navRow_Browse"), "navButton").enabled, false)
        }

        function test_7_rescanAfterAFailedScanRescansTheResultsShown() {
            scanHome(0, 0)
            fixture.failNextScan()
            AppState.startScan(fixture.home + "/Documents")
            tryCompare(AppState, "phase", "welcome", 5000)
            AppState.showDiskAccess()
            AppState.leaveDiskAccess()
            compare(AppState.phase, "done")
            compare(AppState.treePath, fixture.home)
            mouseClick(child("rescanButton"))
            compare(AppState.scanPath, fixture.home)
            tryCompare(AppState, "phase", "done", 5000)
            compare(AppState.treePath, fixture.home)
        }
    }
}
