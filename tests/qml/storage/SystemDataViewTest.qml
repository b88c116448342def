// The System Data screen as a user meets it, at the window's minimum size: the header and its composition bar,
// the rows with their pills and default ticks, ticking, Review Cleanup and the contents-only request it
// presents, Review files, a report of nothing and a scan without the home folder.
import QtQuick
import QtTest
import Quarrow

Item {
    id: window
    width: 1100
    height: 720

    Component {
        id: contentView
        ContentView {}
    }

    TestCase {
        id: test
        name: "SystemDataView"
        when: windowShown

        property var view: null

        // Application caches 8.0 MB, browser caches 5.0 MB (Google), logs 2.0 MB, Xcode 4.0 MB, device backups
        // 12.0 MB, hidden tools 6.0 MB, containers 3.0 MB, the rest of Library 1.0 MB.
        readonly property var systemHome: [
            ["Library/Caches/com.example.app/cache.db", 8000000],
            ["Library/Caches/Google/Chrome/data", 5000000],
            ["Library/Logs/system.log", 2000000],
            ["Library/Developer/CoreSimulator/device", 4000000],
            ["Library/Application Support/MobileSync/Backup/phone/data", 12000000],
            [".npm/_cacache/content", 6000000],
            ["Library/Containers/com.example/data", 3000000],
            ["Library/Preferences/com.example.plist", 1000000],
            ["Documents/essay.pdf", 1000000]
        ]
        readonly property var ids: ["app-caches", "browser-caches", "logs", "xcode", "ios-backups", "hidden-tools",
                                    "containers", "snapshots", "library-rest"]

        // Any warning during a test function fails it.
        function init() {
            failOnWarning(/.?/)
        }

        function initTestCase() {
            view = contentView.createObject(window, { width: window.width, height: window.height })
            verify(view)
        }

        function cleanupTestCase() {
            view.destroy()
        }

        function child(parent, name) {
            const item = findChild(parent, name)
            verify(item, name)
            return item
        }

        function screen() {
            // The screen of the section shown now, not one still fading out.
            return child(view.current, "SystemDataView")
        }

        function row(id) {
            return child(screen(), "systemDataRow_" + id)
        }

        // Rows below the fold are built as the list scrolls to them.
        function rowShown(id) {
            const list = child(screen(), "systemDataList")
            list.positionViewAtIndex(ids.indexOf(id), ListView.Contain)
            tryVerify(() => findChild(screen(), "systemDataRow_" + id), 1000, id)
            return row(id)
        }

        function scanHomeWith(files) {
            fixture.clear()
            for (const entry of files)
                fixture.makeFile(entry[0], entry[1])
            fixture.scanHome()
            tryCompare(AppState, "phase", "done", 10000)
        }

        function openSection(section) {
            mouseClick(child(child(view, "navRow_" + section), "navButton"))
            compare(AppState.section, section)
        }

        function ticked(id) {
            const box = findChild(rowShown(id), "rowCheckbox")
            return box.visible && box.checked
        }

        function test_1_headerRowsAndDefaults() {
            scanHomeWith(systemHome)
            // A scan of the home folder opens here.
            compare(AppState.section, "System Data")
            compare(child(screen(), "systemDataTotal").text, "41.0 MB")
            compare(child(screen(), "systemDataCaption").text,
                    "of System Data & hidden files — here's exactly what's inside.")
            compare(child(screen(), "compositionBar").visible, true)
            compare(child(screen(), "safeLegend").text, "Safe to clean · 19.0 MB")
            compare(child(screen(), "reviewLegend").text, "Worth a look · 21.0 MB")
            compare(child(screen(), "restLegend").text, "Leave alone · 1.0 MB")

            const expected = {
                "app-caches": ["Application caches", "8.0 MB", "Safe", true],
                "browser-caches": ["Browser caches", "5.0 MB", "Safe", true],
                "logs": ["Logs", "2.0 MB", "Safe", true],
                "xcode": ["Xcode & simulator files", "4.0 MB", "Safe", true],
                "ios-backups": ["iPhone & iPad backups", "12.0 MB", "Review", false],
                "hidden-tools": ["Hidden tool caches", "6.0 MB", "Review", false],
                "containers": ["App containers", "3.0 MB", "Review", false],
                "snapshots": ["Time Machine snapshots", "—", "Leave it", false],
                "library-rest": ["Everything else in Library", "1.0 MB", "Leave it", false]
            }
            for (const id of ids) {
                const r = rowShown(id)
                compare(child(r, "rowTitle").text, expected[id][0], id)
                compare(child(r, "rowSize").text, expected[id][1], id)
                compare(child(r, "rowPill").label, expected[id][2], id)
                compare(child(r, "rowCheckbox").visible, expected[id][3], id)
                compare(ticked(id), expected[id][3], id)
                compare(child(r, "reviewFilesButton").visible, expected[id][2] === "Review", id)
            }
            compare(child(rowShown("snapshots"), "rowSecondLine").text, "2 snapshots on this Mac")
            compare(child(rowShown("hidden-tools"), "rowSecondLine").text, ".npm")
            verify(Qt.colorEqual(child(rowShown("library-rest"), "rowTitle").color, UI.textSecondary))
            verify(Qt.colorEqual(child(rowShown("containers"), "rowTitle").color, UI.textPrimary))
            compare(child(screen(), "reclaimTotal").text, "You can safely reclaim 19.0 MB")
            compare(child(screen(), "cleanupButton").text, "Review Cleanup — 19.0 MB")
            child(screen(), "systemDataList").positionViewAtBeginning()
            waitForRendering(view, 1000)
            grabImage(view).save(fixture.artefactDir + "/system-data.png")
        }

        function test_2_theBarStaysInsideItsWidth() {
            const bar = child(screen(), "compositionSegments")
            const widths = bar.widths
            compare(widths.length, 3)
            verify(widths[0] + widths[1] + widths[2] + 2 * bar.gap <= bar.width + 0.001)
            fuzzyCompare(widths[0], bar.width * 19 / 41, 0.5)
        }

        function test_3_tickAndReviewCleanup() {
            // Only the application caches.
            for (const id of ["browser-caches", "logs", "xcode"])
                mouseClick(child(rowShown(id), "rowCheckbox"))
            compare([ticked("app-caches"), ticked("browser-caches"), ticked("logs"), ticked("xcode")],
                    [true, false, false, false])
            verify(Qt.colorEqual(child(rowShown("logs"), "rowShape").color, UI.surface))
            compare(child(screen(), "cleanupButton").text, "Review Cleanup — 8.0 MB")

            mouseClick(child(screen(), "cleanupButton"))
            compare(AppState.removalSheet.presented, true)
            const request = fixture.presentedRequest()
            compare(request.confirmationText, "DELETE")
            compare(request.contentsOnly, true)
            compare(request.rows.map(r => r.name), ["Application caches"])
            compare(request.targets, [{
                path: fixture.home + "/Library/Caches", contentsOnly: true,
                excluded: ["Arc", "BraveSoftware", "Firefox", "Google", "Mozilla", "com.apple.Safari",
                           "com.microsoft.edgemac", "com.operasoftware.Opera", "company.thebrowser.Browser"]
            }])
        }

        function test_4_reviewFilesAndBackTicksEverySafeRowAgain() {
            mouseClick(child(rowShown("ios-backups"), "reviewFilesButton"))
            compare(AppState.section, "Browse")
            compare(AppState.browsePath, fixture.home + "/Library/Application Support/MobileSync/Backup")
            openSection("System Data")
            compare([ticked("app-caches"), ticked("browser-caches"), ticked("logs"), ticked("xcode")],
                    [true, true, true, true])
            mouseClick(child(rowShown("hidden-tools"), "reviewFilesButton"))
            compare(AppState.browsePath, fixture.home)
            openSection("System Data")
        }

        function test_5_aReportOfNothing() {
            scanHomeWith([["Documents/essay.pdf", 1000000]])
            compare(child(screen(), "systemDataTotal").text, "0 KB")
            compare(child(screen(), "compositionBar").visible, false)
            for (const id of ids) {
                const r = rowShown(id)
                compare(child(r, "rowSize").text, id === "snapshots" ? "—" : "0 KB", id)
                compare(child(r, "rowCheckbox").visible, false, id)
            }
            // The empty detail of the hidden tools leaves its explanation to the tooltip.
            const line = child(rowShown("hidden-tools"), "rowSecondLine")
            compare(line.text, "")
            compare(line.tooltip, "Caches and downloads from command-line tools, hidden from Finder.")
            const cleanup = child(screen(), "cleanupButton")
            compare(cleanup.text, "Review Cleanup — 0 KB")
            compare(cleanup.enabled, false)
            compare(cleanup.opacity, 0.5)
        }

        function test_6_everythingSafeStillFitsTheBar() {
            scanHomeWith([["Library/Caches/com.example.app/cache.db", 3000000],
                          ["Library/Logs/system.log", 1000000]])
            const bar = child(screen(), "compositionSegments")
            compare(child(screen(), "restLegend").text, "Leave alone · 0 KB")
            compare(bar.widths[0], bar.width - 3 - 2 * bar.gap)
            compare(bar.widths[1], 3)
            compare(bar.widths[2], 0)
        }

        function test_7_withoutTheHomeFolder() {
            fixture.makeFile("outside/Library/Caches/x", 1000000)
            fixture.scanOutside()
            tryCompare(AppState, "phase", "done", 10000)
            compare(AppState.section, "Treemap")
            AppState.section = "System Data"
            compare(child(screen(), "systemDataTotal").text, "0 KB")
            compare(child(screen(), "systemDataCaption").visible, true)
            compare(child(screen(), "compositionBar").visible, false)
            compare(child(screen(), "noReportMessage").visible, true)
            compare(child(screen(), "noReportMessage").text, "System Data breakdown needs a home-folder scan.")
            compare(child(screen(), "systemDataList").visible, false)
            compare(child(screen(), "actionBar").visible, false)
        }
    }
}
