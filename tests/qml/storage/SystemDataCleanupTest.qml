// A user cleans System Data in the application's window: ticks, Review Cleanup, confirms in the removal sheet,
// sees the rows, the total and the bar follow while the emptied folders stay, and undoes the move to the
// Trash; then empties the logs for good after typing DELETE.
import QtQuick
import QtTest
import Quarrow

TestCase {
    id: test
    name: "SystemDataCleanup"
    when: windowShown

    property var window: null

    readonly property var ids: ["app-caches", "browser-caches", "logs", "xcode", "ios-backups", "hidden-tools",
                                "containers", "snapshots", "library-rest"]

    function item(name) {
        const found = findChild(window.contentItem, name)
        verify(found, name)
        return found
    }

    // The screen of the section shown now, not one still fading out.
    function screen() {
        const found = findChild(item("contentView").current, "SystemDataView")
        verify(found, "SystemDataView")
        return found
    }

    // Rows below the fold are built as the list scrolls to them.
    function row(id) {
        findChild(screen(), "systemDataList").positionViewAtIndex(ids.indexOf(id), ListView.Contain)
        tryVerify(() => findChild(screen(), "systemDataRow_" + id), 1000, id)
        return findChild(screen(), "systemDataRow_" + id)
    }

    function size(id) {
        return findChild(row(id), "rowSize").text
    }

    function ticked(id) {
        const box = findChild(row(id), "rowCheckbox")
        return box.visible && box.checked
    }

    function sheetShown() {
        const frame = findChild(window.contentItem, "removalSheet")
        return frame !== null && frame.visible
    }

    function toastCard() {
        const view = findChild(window.contentItem, "toastView")
        for (let i = 0; view && i < view.children.length; ++i)
            if (view.children[i].objectName === "toastCard" && view.children[i].enabled)
                return view.children[i]
        return null
    }

    function waitForToast(text) {
        tryVerify(() => toastCard() !== null && findChild(toastCard(), "toastMessage").text === text, 5000,
                  "toast: " + text)
    }

    function typeText(text) {
        for (const character of text)
            keyClick(character)
    }

    // Any warning during a test function fails it.
    function init() {
        failOnWarning(/.?/)
    }

    function initTestCase() {
        fixture.makeFile("Library/Caches/com.example.app/cache.db", 8000000)
        fixture.makeFile("Library/Caches/Google/Chrome/data", 5000000)
        fixture.makeFile("Library/Logs/system.log", 2000000)
        fixture.makeFile("Library/Preferences/com.example.plist", 1000000)
        const component = Qt.createComponent("qrc:/qt/qml/Quarrow/qml/shell/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        // Owned by the test: a window without a parent is the garbage collector's to take mid-test.
        window = component.createObject(test)
        verify(window)
        tryVerify(() => window.visible)
        fixture.scanHome()
        tryCompare(AppState, "phase", "done", 10000)
        compare(AppState.section, "System Data")
    }

    function cleanupTestCase() {
        window.destroy()
    }

    function test_1_emptyToTheTrashAndUndo() {
        compare(findChild(screen(), "systemDataTotal").text, "16.0 MB")
        compare([ticked("app-caches"), ticked("browser-caches"), ticked("logs")], [true, true, true])
        // The browser caches stay.
        mouseClick(findChild(row("browser-caches"), "rowCheckbox"))
        compare(findChild(screen(), "cleanupButton").text, "Review Cleanup — 10.0 MB")

        mouseClick(findChild(screen(), "cleanupButton"))
        tryVerify(sheetShown)
        compare(item("removalSheetSummary").text, "2 selected · 10.0 MB at last scan")
        verify(item("removalSheetContentsNote").visible)
        mouseClick(item("removalSheetMoveToTrash"))
        tryVerify(() => !sheetShown(), 10000)
        waitForToast("Moved 2 items to the Trash. Empty Trash later to reclaim space.")

        // The folders were emptied and kept; the browser's folder inside Caches was spared.
        verify(!fixture.exists("Library/Caches/com.example.app"))
        verify(!fixture.exists("Library/Logs/system.log"))
        verify(fixture.exists("Library/Logs"))
        verify(fixture.exists("Library/Caches/Google/Chrome/data"))

        // The rows, the total and the bar follow; nothing is ticked, though the browser caches could be.
        compare(size("app-caches"), "0 KB")
        compare(size("logs"), "0 KB")
        compare(size("browser-caches"), "5.0 MB")
        compare(findChild(row("app-caches"), "rowCheckbox").visible, false)
        compare(ticked("browser-caches"), false)
        compare(findChild(screen(), "systemDataTotal").text, "6.0 MB")
        compare(findChild(screen(), "safeLegend").text, "Safe to clean · 5.0 MB")
        compare(findChild(screen(), "reclaimTotal").text, "You can safely reclaim 0 KB")
        compare(findChild(screen(), "cleanupButton").enabled, false)

        mouseClick(findChild(toastCard(), "toastUndo"))
        waitForToast("Put back 2 of 2 items.")
        verify(fixture.exists("Library/Caches/com.example.app/cache.db"))
        verify(fixture.exists("Library/Logs/system.log"))
        compare(size("app-caches"), "8.0 MB")
        compare(findChild(screen(), "systemDataTotal").text, "16.0 MB")
        // The report changed under the screen that stayed: it ticks nothing again.
        compare([ticked("app-caches"), ticked("browser-caches"), ticked("logs")], [false, false, false])
    }

    function test_2_emptyTheLogsForGood() {
        mouseClick(findChild(row("logs"), "rowCheckbox"))
        compare(findChild(screen(), "cleanupButton").text, "Review Cleanup — 2.0 MB")
        mouseClick(findChild(screen(), "cleanupButton"))
        tryVerify(sheetShown)
        mouseClick(item("removalSheetRemovePermanently"))
        compare(item("removalSheetConfirmationText").text, "DELETE")
        tryVerify(() => item("removalSheetConfirmationField").activeFocus)
        typeText("delete")
        verify(!item("removalSheetRemovePermanently").enabled)
        keySequence(StandardKey.SelectAll)
        typeText("DELETE")
        mouseClick(item("removalSheetRemovePermanently"))
        tryVerify(() => !sheetShown(), 10000)
        waitForToast("Permanently removed 1 items.")
        verify(!fixture.exists("Library/Logs/system.log"))
        verify(fixture.exists("Library/Logs"))
        compare(size("logs"), "0 KB")
        compare(findChild(screen(), "systemDataTotal").text, "14.0 MB")
        compare(findChild(screen(), "reclaimTotal").text, "You can safely reclaim 0 KB")
    }
}
