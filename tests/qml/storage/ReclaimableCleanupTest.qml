// A user cleans developer junk in the application's window: ticks, Clean Selected, confirms in the removal
// sheet, sees the list and the total follow, and undoes the move to the Trash; then removes one item for good
// after typing its name, and meets the sheet's failure list for a folder outside the home folder; and ticks a
// finding inside another one.
import QtQuick
import QtTest
import Quarrow

TestCase {
    id: test
    name: "ReclaimableCleanup"
    when: windowShown

    property var window: null

    function item(name) {
        const found = findChild(window.contentItem, name)
        verify(found, name)
        return found
    }

    // The screen of the section shown now, not one still fading out.
    function screen() {
        const found = findChild(item("contentView").current, "ReclaimableView")
        verify(found, "ReclaimableView")
        return found
    }

    function row(index) {
        tryVerify(() => findChild(screen(), "junkRow_" + index), 1000, "junkRow_" + index)
        return findChild(screen(), "junkRow_" + index)
    }

    function titles() {
        const list = findChild(screen(), "junkList")
        const shown = []
        for (let i = 0; i < list.count; ++i)
            shown.push(findChild(row(i), "junkTitle").text)
        return shown
    }

    function ticked(index) {
        const box = findChild(row(index), "junkCheckbox")
        return box.visible && box.checked
    }

    function sheetShown() {
        const frame = findChild(window.contentItem, "removalSheet")
        return frame !== null && frame.visible
    }

    function toastMessage() {
        const view = findChild(window.contentItem, "toastView")
        for (let i = 0; view && i < view.children.length; ++i)
            if (view.children[i].objectName === "toastCard" && view.children[i].enabled)
                return findChild(view.children[i], "toastMessage").text
        return ""
    }

    function toastUndo() {
        const view = findChild(window.contentItem, "toastView")
        for (let i = 0; i < view.children.length; ++i)
            if (view.children[i].objectName === "toastCard" && view.children[i].enabled)
                return findChild(view.children[i], "toastUndo")
        fail("no toast")
    }

    function waitForToast(text) {
        tryVerify(() => toastMessage() === text, 5000, "toast: " + text)
    }

    function openDevJunk() {
        mouseClick(findChild(item("navRow_Dev Junk"), "navButton"))
        compare(AppState.section, "Dev Junk")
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
        fixture.makeFile("proj/web/node_modules/react/index.js", 60000000)
        fixture.makeFile("Library/Developer/Xcode/DerivedData/App/Build", 40000000)
        fixture.makeFile(".npm/_cacache/content", 30000000)
        const component = Qt.createComponent("qrc:/qt/qml/Quarrow/qml/shell/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        // Owned by the test: a window without a parent is the garbage collector's to take mid-test.
        window = component.createObject(test)
        verify(window)
        tryVerify(() => window.visible)
        fixture.scanHome()
        tryCompare(AppState, "phase", "done", 10000)
        openDevJunk()
    }

    function cleanupTestCase() {
        window.destroy()
    }

    function test_1_cleanToTheTrashAndUndo() {
        compare(titles(), ["node_modules — web", "Xcode build files", "npm cache"])
        // node_modules on, the build files off: node_modules and the npm cache go.
        mouseClick(findChild(row(0), "junkCheckbox"))
        mouseClick(findChild(row(1), "junkCheckbox"))
        compare([ticked(0), ticked(1), ticked(2)], [true, false, true])
        compare(findChild(screen(), "reclaimTotal").text, "Reclaim 90.0 MB")

        mouseClick(findChild(screen(), "cleanSelectedButton"))
        tryVerify(sheetShown)
        compare(item("removalSheetTitle").text, "How would you like to remove these items?")
        compare(item("removalSheetSummary").text, "2 selected · 90.0 MB at last scan")
        mouseClick(item("removalSheetMoveToTrash"))
        tryVerify(() => !sheetShown(), 10000)
        waitForToast("Moved 2 items to the Trash. Empty Trash later to reclaim space.")
        verify(!fixture.exists("proj/web/node_modules"))
        verify(!fixture.exists(".npm"))

        // The list follows the tree, and nothing is ticked after the removal.
        compare(titles(), ["Xcode build files"])
        compare(ticked(0), false)
        compare(findChild(screen(), "reclaimTotal").text, "Reclaim 0 KB")
        compare(findChild(screen(), "cleanSelectedButton").enabled, false)

        mouseClick(toastUndo())
        waitForToast("Put back 2 of 2 items.")
        verify(fixture.exists("proj/web/node_modules/react/index.js"))
        verify(fixture.exists(".npm/_cacache/content"))
        compare(titles(), ["node_modules — web", "Xcode build files", "npm cache"])
        // The scan is the same one: its defaults are not ticked again.
        compare([ticked(0), ticked(1), ticked(2)], [false, false, false])
        compare(findChild(screen(), "reclaimTotal").text, "Reclaim 0 KB")
    }

    function test_2_removeOneForGoodByItsName() {
        mouseClick(findChild(row(1), "junkCheckbox"))
        compare(findChild(screen(), "reclaimTotal").text, "Reclaim 40.0 MB")
        mouseClick(findChild(screen(), "cleanSelectedButton"))
        tryVerify(sheetShown)
        mouseClick(item("removalSheetRemovePermanently"))
        compare(item("removalSheetConfirmationText").text, "DerivedData")
        const field = item("removalSheetConfirmationField")
        tryVerify(() => field.activeFocus)
        typeText("DELETE")
        verify(!item("removalSheetRemovePermanently").enabled)
        keySequence(StandardKey.SelectAll)
        typeText("DerivedData")
        mouseClick(item("removalSheetRemovePermanently"))
        tryVerify(() => !sheetShown(), 10000)
        waitForToast("Permanently removed 1 items.")
        verify(!fixture.exists("Library/Developer/Xcode/DerivedData"))
        verify(fixture.exists("Library/Developer/Xcode"))
        compare(titles(), ["node_modules — web", "npm cache"])
        compare(findChild(screen(), "reclaimTotal").text, "Reclaim 0 KB")
    }

    // A whole-disk scan can find node_modules outside the home folder; it can be ticked, and the safety rules
    // refuse it in the sheet.
    function test_3_aFolderOutsideTheHomeFolderIsRefused() {
        fixture.makeFile("outside/app/node_modules/lib/index.js", 60000000)
        fixture.scanOutside()
        tryCompare(AppState, "phase", "done", 10000)
        openDevJunk()
        compare(titles(), ["node_modules — app"])
        mouseClick(findChild(row(0), "junkCheckbox"))
        mouseClick(findChild(screen(), "cleanSelectedButton"))
        tryVerify(sheetShown)
        mouseClick(item("removalSheetMoveToTrash"))
        tryCompare(item("removalSheetOutcome"), "text", "0 removed. 1 could not be removed.", 10000)
        const failures = item("removalSheetFailures").text
        verify(failures.startsWith(fixture.outside + "/app/node_modules: "), failures)
        verify(fixture.exists("outside/app/node_modules/lib/index.js"))
        mouseClick(item("removalSheetCancel"))
        tryVerify(() => !sheetShown())
        // Nothing went, so the tick stays.
        compare(ticked(0), true)
    }

    // A node_modules folder inside the npm cache, both ticked: the totals count it once, as the removal does;
    // and once it lies in the Trash, a new scan lists it no more.
    function test_4_aFindingInsideAnotherCountsOnce() {
        fixture.clear()
        fixture.makeFile(".npm/_cacache/content", 42000000)
        fixture.makeFile(".npm/lib/node_modules/pkg/index.js", 67100000)
        fixture.scanHome()
        tryCompare(AppState, "phase", "done", 10000)
        openDevJunk()
        compare(titles(), ["npm cache", "node_modules — lib"])
        compare([ticked(0), ticked(1)], [true, false])
        compare(findChild(screen(), "reclaimTotal").text, "Reclaim 109.1 MB")
        mouseClick(findChild(row(1), "junkCheckbox"))
        compare([ticked(0), ticked(1)], [true, true])
        compare(findChild(screen(), "reclaimTotal").text, "Reclaim 109.1 MB")

        mouseClick(findChild(screen(), "cleanSelectedButton"))
        tryVerify(sheetShown)
        compare(item("removalSheetSummary").text, "2 selected · 109.1 MB at last scan")
        mouseClick(item("removalSheetMoveToTrash"))
        tryVerify(() => !sheetShown(), 10000)
        waitForToast("Moved 1 items to the Trash. Empty Trash later to reclaim space.")
        verify(fixture.exists(".local/share/Trash/files/.npm/lib/node_modules/pkg/index.js"))

        fixture.scanHome()
        tryCompare(AppState, "phase", "done", 10000)
        openDevJunk()
        compare(findChild(screen(), "emptyMessage").text, "No developer junk found — clean machine!")
        compare(findChild(screen(), "emptyMessage").visible, true)
    }
}
