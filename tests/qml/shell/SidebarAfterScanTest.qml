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

        // In the smallest window, with both notices shown, Rescan stays at the bottom and what is above it
        // scrolls; the window's own title bar leaves no empty band above the logo.
        function test_8_bothNoticesAtTheMinimumSize() {
            const small = createTemporaryObject(contentView, window, { width: 1100, height: 720 })
            scanHome(200000000, 1234)
            const sidebar = findChild(small, "sidebarView")
            const area = findChild(sidebar, "sidebarScroll")
            const scroll = area.flickable
            const rescan = findChild(sidebar, "rescanButton")
            const banner = findChild(sidebar, "trashBanner")
            verify(findChild(sidebar, "unreadableNotice").visible && banner.visible)

            compare(findChild(sidebar, "logoRow").mapToItem(sidebar, 0, 0).y, 14)
            compare(rescan.visible, true)
            compare(rescan.mapToItem(sidebar, 0, rescan.height).y, 720 - 14)
            // What scrolls is cut a column's spacing above Rescan, never against the button.
            compare(scroll.mapToItem(sidebar, 0, scroll.height).y, rescan.y - 14)
            verify(scroll.contentHeight > scroll.height, "nothing to scroll: " + scroll.contentHeight)
            verify(findChild(area, "scrollBar").visible)
            waitForRendering(small, 1000)
            grabImage(small).save(fixture.artefactDir + "/sidebar-1100x720.png")

            const link = findChild(banner, "noticeLink")
            const linkBottom = () => link.mapToItem(scroll, 0, link.height).y
            verify(linkBottom() > scroll.height)
            for (let turn = 0; turn < 10; ++turn)
                mouseWheel(scroll, scroll.width / 2, scroll.height / 2, 0, -120)
            tryVerify(() => Math.abs(scroll.contentY - (scroll.contentHeight - scroll.height)) < 1, 3000)
            verify(linkBottom() <= scroll.height, linkBottom() + " > " + scroll.height)
            verify(banner.mapToItem(sidebar, 0, banner.height).y <= rescan.y - 14)
            compare(rescan.mapToItem(sidebar, 0, rescan.height).y, 720 - 14)
            waitForRendering(small, 1000)
            grabImage(small).save(fixture.artefactDir + "/sidebar-1100x720-scrolled.png")

            // What scrolled into view works, and Rescan still does.
            mouseClick(findChild(findChild(sidebar, "unreadableNotice"), "noticeLink"))
            compare(AppState.phase, "diskAccess")
            AppState.leaveDiskAccess()
            mouseClick(rescan)
            compare(AppState.phase, "scanning")
            tryCompare(AppState, "phase", "done", 5000)
        }

        // Tab walks the section rows, the notices' links and Rescan, each with its ring, and a control below the
        // fold scrolls into view as it takes the focus.
        function test_9_tabThroughTheSidebarAtTheMinimumSize() {
            const small = createTemporaryObject(contentView, window, { width: 1100, height: 720 })
            scanHome(200000000, 1234)
            const sidebar = findChild(small, "sidebarView")
            const area = findChild(sidebar, "sidebarScroll")
            const link = findChild(findChild(sidebar, "trashBanner"), "noticeLink")
            const rescan = findChild(sidebar, "rescanButton")
            const walked = []
            const inSidebar = item => {
                for (let up = item; up; up = up.parent)
                    if (up === sidebar)
                        return true
                return false
            }
            for (let step = 0; step < 40 && walked.indexOf(rescan) < 0; ++step) {
                keyClick(Qt.Key_Tab)
                const item = window.Window.window.activeFocusItem
                if (inSidebar(item))
                    walked.push(item)
                let ring = null
                for (let i = 0; i < item.children.length; ++i)
                    if (item.children[i].objectName === "focusRing")
                        ring = item.children[i]
                verify(ring && ring.visible, "no ring on " + item + " " + item.text)
                if (item === link) {
                    const top = link.mapToItem(area, 0, 0).y
                    verify(top >= 0 && top + link.height <= area.height, "the focused link is out of sight: " + top)
                    grabImage(small).save(fixture.artefactDir + "/sidebar-focus-trash-link.png")
                }
            }
            verify(walked.indexOf(findChild(findChild(sidebar, "navRow_Browse"), "navButton")) >= 0)
            verify(walked.indexOf(link) >= 0)
            verify(walked.indexOf(rescan) > walked.indexOf(link))
        }

        // Return and Enter press the focused section row, as Space does.
        function test_9_returnAndEnterChooseTheFocusedRow_data() {
            return [{ tag: "Return", key: Qt.Key_Return, section: "Browse" },
                    { tag: "Enter", key: Qt.Key_Enter, section: "Large Files" }]
        }

        function test_9_returnAndEnterChooseTheFocusedRow(data) {
            const small = createTemporaryObject(contentView, window, { width: 1100, height: 720 })
            scanHome(0, 0)
            const button = findChild(findChild(small, "navRow_" + data.section), "navButton")
            for (let step = 0; step < 40 && window.Window.window.activeFocusItem !== button; ++step)
                keyClick(Qt.Key_Tab)
            compare(window.Window.window.activeFocusItem, button)
            verify(AppState.section !== data.section)
            keyClick(data.key)
            compare(AppState.section, data.section)
        }
    }
}
