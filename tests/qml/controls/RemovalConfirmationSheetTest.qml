// The removal sheet in the application's window, as a user meets it: opened for a request, pressed, typed into
// and dismissed with the keyboard and the mouse; the toast and its Undo afterwards; a rendering of each state.
import QtQuick
import QtTest
import Quarrow

TestCase {
    id: test
    name: "RemovalConfirmationSheet"
    when: windowShown

    property var window: null

    function item(name) {
        const found = findChild(window.contentItem, name)
        verify(found, name)
        return found
    }

    function sheetShown() {
        return sheetShownIn(window)
    }

    function sheetShownIn(shownIn) {
        const frame = findChild(shownIn.contentItem, "removalSheet")
        return frame !== null && frame.visible
    }

    function typeText(text) {
        for (const character of text)
            keyClick(character)
    }

    function render(name) {
        const image = grabImage(window.contentItem.parent)
        image.save(fixture.artefactDir + "/removal-sheet-" + name + ".png")
    }

    function waitForToast(text) {
        tryVerify(() => toastMessage() === text, 5000, "toast: " + text)
    }

    // The toast on screen; a card that is leaving no longer responds.
    function toastCard() {
        const view = findChild(window.contentItem, "toastView")
        for (let i = 0; view && i < view.children.length; ++i)
            if (view.children[i].objectName === "toastCard" && view.children[i].enabled)
                return view.children[i]
        return null
    }

    function toastMessage() {
        const card = toastCard()
        return card ? findChild(card, "toastMessage").text : ""
    }

    function toastUndo() {
        const card = toastCard()
        verify(card, "a toast")
        return findChild(card, "toastUndo")
    }

    function initTestCase() {
        const component = Qt.createComponent("qrc:/qt/qml/Quarrow/qml/shell/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        // Owned by the test: a window without a parent is the garbage collector's to take mid-test.
        window = component.createObject(test)
        verify(window)
        tryVerify(() => window.visible)
        AppState.startScan(fixture.home)
        tryCompare(AppState, "phase", "done", 10000)
    }

    function cleanupTestCase() {
        window.destroy()
    }

    // Any warning during a test function fails it.
    function init() {
        failOnWarning(/.?/)
    }

    function cleanup() {
        fixture.releaseBatches()
        AppState.removalSheet.cancel()
        tryVerify(() => !AppState.removalSheet.presented)
        AppState.clearToast()
    }

    function test_1_aMoveToTheTrashAndItsUndo() {
        verify(!sheetShown())
        fixture.present(["Documents/a.txt"], "Delete 1 item")
        tryVerify(sheetShown)
        compare(item("removalSheetTitle").text, "How would you like to remove these items?")
        compare(item("removalSheetSummary").text, "1 selected · 41 KB at last scan")
        // Rows come from a repeater, which gives its items no object parent: look among the sheet's visual items.
        compare(findChild(item("removalSheet"), "removalSheetRowName").text, "a.txt")
        compare(item("removalSheetCancel").text, "Cancel")
        verify(!item("removalSheetConfirmationField").visible)
        render("choosing")

        mouseClick(item("removalSheetMoveToTrash"))
        tryVerify(() => !sheetShown())
        compare(fixture.lastRemoved, [fixture.home + "/Documents/a.txt"])
        verify(!fixture.exists("Documents/a.txt"))
        waitForToast("Moved 1 items to the Trash. Empty Trash later to reclaim space.")
        const undo = toastUndo()
        verify(undo.visible)
        mouseClick(undo)
        waitForToast("Put back 1 of 1 item.")
        verify(fixture.exists("Documents/a.txt"))
    }

    function test_2_aRemovalForGoodOnceTheTextIsTyped() {
        fixture.present(["Documents/b.txt"], "Delete 1 item")
        tryVerify(sheetShown)
        const remove = item("removalSheetRemovePermanently")
        verify(remove.enabled)
        mouseClick(remove)
        compare(item("removalSheetTitle").text, "Confirm permanent removal")
        const field = item("removalSheetConfirmationField")
        verify(field.visible)
        tryVerify(() => field.activeFocus)
        compare(field.Accessible.name, "Type Delete 1 item to confirm permanent removal")
        verify(!remove.enabled)
        verify(item("removalSheetMoveToTrash").enabled)

        typeText("delete 1 item")
        compare(field.text, "delete 1 item")
        verify(!remove.enabled)
        keySequence(StandardKey.SelectAll)
        typeText("Delete 1 item ")
        verify(!remove.enabled)
        keyClick(Qt.Key_Backspace)
        verify(remove.enabled)
        // Return in the field removes nothing.
        keyClick(Qt.Key_Return)
        verify(sheetShown())
        verify(fixture.exists("Documents/b.txt"))
        render("confirming")

        mouseClick(remove)
        tryVerify(() => !sheetShown())
        verify(!fixture.exists("Documents/b.txt"))
        waitForToast("Permanently removed 1 items.")
        verify(!toastUndo().visible)
    }

    function test_3_theCancelKeyExceptWhileWorking() {
        fixture.present(["Downloads/movie.mov"], "Delete 1 item")
        tryVerify(sheetShown)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !sheetShown())
        verify(fixture.exists("Downloads/movie.mov"))
        compare(toastMessage(), "")

        // From the confirmation field too.
        fixture.present(["Downloads/movie.mov"], "Delete 1 item")
        tryVerify(sheetShown)
        mouseClick(item("removalSheetRemovePermanently"))
        tryVerify(() => item("removalSheetConfirmationField").activeFocus)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !sheetShown())

        fixture.holdBatches()
        fixture.present(["Downloads/movie.mov"], "Delete 1 item")
        tryVerify(sheetShown)
        mouseClick(item("removalSheetMoveToTrash"))
        tryVerify(() => item("removalSheetProgress").visible)
        verify(!item("removalSheetCancel").enabled)
        verify(!item("removalSheetRemovePermanently").enabled)
        // The spinner fades in.
        wait(300)
        render("working")
        keyClick(Qt.Key_Escape)
        // A click beside the sheet, on the dimmed window, neither closes it nor reaches the window.
        mouseClick(window.contentItem, 20, 20)
        mouseClick(item("removalSheetCancel"))
        wait(50)
        verify(sheetShown())
        verify(AppState.removalSheet.working)

        fixture.releaseBatches()
        tryVerify(() => !sheetShown())
        verify(!fixture.exists("Downloads/movie.mov"))
        waitForToast("Moved 1 items to the Trash. Empty Trash later to reclaim space.")
    }

    function test_4_failuresKeepTheSheetOpen() {
        const refused = fixture.outside + "/elsewhere.txt"
        fixture.present(["Documents/c.txt", refused], "Delete 2 items")
        tryVerify(sheetShown)
        mouseClick(item("removalSheetMoveToTrash"))
        tryCompare(item("removalSheetOutcome"), "text", "1 removed. 1 could not be removed.")
        verify(item("removalSheetOutcome").visible)
        const failures = item("removalSheetFailures").text
        verify(failures.startsWith(refused + ": "), failures)
        compare(item("removalSheetCancel").text, "Close")
        verify(item("removalSheetCancel").enabled)
        verify(!item("removalSheetMoveToTrash").enabled)
        verify(!item("removalSheetRemovePermanently").enabled)
        // A list that does not scroll keeps the full width.
        compare(item("removalSheetFailures").width, item("removalSheetFailureList").width)
        // The removed item stays listed, with the total at the last scan.
        compare(item("removalSheetSummary").text, "2 selected · 8 KB at last scan")
        waitForToast("Moved 1 items to the Trash. Empty Trash later to reclaim space.")
        compare(fixture.lastRemoved, [fixture.home + "/Documents/c.txt"])

        // The Trash button keeps its look but no longer responds.
        mouseClick(item("removalSheetMoveToTrash"))
        verify(sheetShown())
        keyClick(Qt.Key_Escape)
        tryVerify(() => !sheetShown())
    }

    // Every failure is listed; the list scrolls instead of being cut.
    function test_5_aLongFailureList() {
        const paths = ["Documents/report with a rather long name that has to wrap onto a second line in the box.pdf"]
        for (let i = 1; i <= 14; ++i)
            paths.push(fixture.outside + "/gone-" + i + ".bin")
        fixture.present(paths, "Delete 15 items")
        tryVerify(sheetShown)
        mouseClick(item("removalSheetRemovePermanently"))
        typeText("Delete 15 items")
        mouseClick(item("removalSheetRemovePermanently"))
        tryCompare(item("removalSheetOutcome"), "text", "1 removed. 14 could not be removed.")
        const failures = item("removalSheetFailures").text.split("\n")
        compare(failures.length, 14)
        verify(failures[13].startsWith(fixture.outside + "/gone-14.bin: "), failures[13])
        const list = item("removalSheetFailureList")
        // Layouts settle on the next frame.
        tryCompare(list, "height", 100)
        verify(list.contentHeight > 100)
        tryCompare(item("removalSheetItems"), "height", 180)
        verify(!item("removalSheetConfirmationField").visible)
        // Every line ends clear of the scroll bar, hovered or not.
        const bar = findChild(list, "scrollBar")
        verify(bar && bar.visible)
        const text = item("removalSheetFailures")
        verify(text.contentWidth <= text.width, text.contentWidth + " > " + text.width)
        verify(text.x + text.width <= bar.x, (text.x + text.width) + " > " + bar.x)
        // The handle widens to 8 while hovered.
        const widest = list.width - bar.rightPadding - 8
        verify(text.x + text.width < widest, (text.x + text.width) + " against " + widest)
        render("outcome")
        mouseClick(item("removalSheetCancel"))
        tryVerify(() => !sheetShown())
    }

    function test_6_aNameThatIsNotUtf8() {
        verify(fixture.oddNameExists())
        fixture.presentOddName()
        tryVerify(sheetShown)
        mouseClick(item("removalSheetMoveToTrash"))
        tryVerify(() => !sheetShown())
        verify(!fixture.oddNameExists())
        waitForToast("Moved 1 items to the Trash. Empty Trash later to reclaim space.")
        mouseClick(toastUndo())
        waitForToast("Put back 1 of 1 item.")
        verify(fixture.oddNameExists())
    }

    // With several windows the sheet shows only in the one the request came from, and goes when that window
    // is closed; while its batch runs, that window stays open until the result is in.
    function test_7_onlyTheWindowInUseShowsTheSheet() {
        const other = fixture.openWindow()
        verify(other)
        tryVerify(() => other.active)
        fixture.present(["Documents/a.txt"], "Delete 1 item")
        tryVerify(() => sheetShownIn(other))
        verify(!sheetShown())
        keyClick(Qt.Key_Escape)
        tryVerify(() => !sheetShownIn(other))
        verify(!AppState.removalSheet.presented)

        window.requestActivate()
        tryVerify(() => window.active)
        fixture.present(["Documents/a.txt"], "Delete 1 item")
        tryVerify(sheetShown)
        verify(!sheetShownIn(other))
        mouseClick(item("removalSheetCancel"))
        tryVerify(() => !sheetShown())

        other.requestActivate()
        tryVerify(() => other.active)
        fixture.holdBatches()
        fixture.present(["Documents/a.txt"], "Delete 1 item")
        tryVerify(() => sheetShownIn(other))
        mouseClick(findChild(other.contentItem, "removalSheetMoveToTrash"))
        tryVerify(() => AppState.removalSheet.working)
        // Close Window, as the menu's Ctrl+W does.
        other.close()
        wait(50)
        verify(other.visible)
        verify(sheetShownIn(other))
        verify(AppState.removalSheet.working)
        verify(!sheetShown())
        fixture.releaseBatches()
        waitForToast("Moved 1 items to the Trash. Empty Trash later to reclaim space.")
        tryVerify(() => !sheetShownIn(other))
        verify(!fixture.exists("Documents/a.txt"))
        other.close()
        tryVerify(() => !other.visible)
        window.requestActivate()
        tryVerify(() => window.active)
        mouseClick(toastUndo())
        waitForToast("Put back 1 of 1 item.")
        verify(fixture.exists("Documents/a.txt"))
    }

    // The text to type can be copied from the sheet and pasted into the field.
    function test_8_theConfirmationTextCopiesIntoTheField() {
        fixture.present(["Documents/d.txt", fixture.outside + "/elsewhere.txt"], "Delete 2 items")
        tryVerify(sheetShown)
        mouseClick(item("removalSheetRemovePermanently"))
        const field = item("removalSheetConfirmationField")
        tryVerify(() => field.activeFocus)
        const shown = item("removalSheetConfirmationText")
        mouseDrag(shown, 1, shown.height / 2, shown.contentWidth + 4, 0)
        compare(shown.selectedText, "Delete 2 items")
        keySequence(StandardKey.Copy)
        mouseClick(field)
        tryVerify(() => field.activeFocus)
        keySequence(StandardKey.Paste)
        compare(field.text, "Delete 2 items")
        verify(item("removalSheetRemovePermanently").enabled)

        // After a removal for good that left failures, the cancel key closes the outcome.
        mouseClick(item("removalSheetRemovePermanently"))
        tryCompare(item("removalSheetOutcome"), "text", "1 removed. 1 could not be removed.")
        keyClick(Qt.Key_Escape)
        tryVerify(() => !sheetShown())
        verify(!fixture.exists("Documents/d.txt"))
    }

    function browserRowIn(shownIn, name) {
        const view = findChild(shownIn.contentItem, "contentView")
        let row = null
        tryVerify(() => (row = findChild(view.current, "browserRow_" + name)) !== null, 5000, name)
        return row
    }

    // In the browser of `shownIn`, the Trash or Delete… button of a file in Documents, as a user presses it.
    function pressInBrowser(shownIn, name, button) {
        const folder = browserRowIn(shownIn, "Documents")
        mouseClick(folder, folder.width * 0.45, folder.height / 2)
        mouseClick(findChild(browserRowIn(shownIn, name), button))
    }

    function backToTheHomeFolder(shownIn) {
        const view = findChild(shownIn.contentItem, "contentView")
        const back = findChild(view.current, "backButton")
        if (back && back.enabled)
            mouseClick(back)
        browserRowIn(shownIn, "Documents")
    }

    // The window showing the sheet comes to the front; the offscreen platform can only activate it, and says so.
    function expectRaise() {
        if (Qt.platform.pluginName === "offscreen")
            ignoreWarning("This plugin does not support raise()")
    }

    // Two windows, a batch running in one while the other asks: the other request is refused and the window
    // that works comes to the front; the first batch's failures are shown, and only once they are closed does
    // the other window get its sheet. One batch ran at a time, and no result was lost.
    function test_91_oneBatchAtATimeAcrossWindows() {
        Accessibility.reduceMotion = true
        AppState.section = "Browse"
        const other = fixture.openWindow()
        verify(other)
        window.requestActivate()
        tryVerify(() => window.active)
        fixture.holdBatches()
        const refused = fixture.outside + "/elsewhere.txt"
        fixture.present([refused], "Delete 1 item")
        tryVerify(sheetShown)
        mouseClick(item("removalSheetMoveToTrash"))
        tryVerify(() => item("removalSheetProgress").visible)

        other.requestActivate()
        tryVerify(() => other.active)
        expectRaise()
        pressInBrowser(other, "a.txt", "trashButton")
        tryVerify(() => window.active)
        verify(!sheetShownIn(other))
        verify(sheetShown())
        verify(item("removalSheetProgress").visible)
        compare(findChild(item("removalSheet"), "removalSheetRowName").text, "elsewhere.txt")

        fixture.releaseBatches()
        tryCompare(item("removalSheetOutcome"), "text", "0 removed. 1 could not be removed.")
        verify(item("removalSheetFailures").text.startsWith(refused + ": "))
        compare(toastMessage(), "")
        // The failures wait to be read: the other window still does not take the sheet.
        other.requestActivate()
        tryVerify(() => other.active)
        expectRaise()
        mouseClick(findChild(browserRowIn(other, "a.txt"), "trashButton"))
        tryVerify(() => window.active)
        verify(!sheetShownIn(other))
        verify(item("removalSheetOutcome").visible)
        mouseClick(item("removalSheetCancel"))
        tryVerify(() => !sheetShown())

        other.requestActivate()
        tryVerify(() => other.active)
        mouseClick(findChild(browserRowIn(other, "a.txt"), "trashButton"))
        tryVerify(() => sheetShownIn(other))
        verify(!sheetShown())
        compare(findChild(findChild(other.contentItem, "removalSheet"), "removalSheetRowName").text, "a.txt")
        mouseClick(findChild(other.contentItem, "removalSheetMoveToTrash"))
        tryVerify(() => !sheetShownIn(other))
        waitForToast("Moved 1 items to the Trash. Empty Trash later to reclaim space.")
        verify(!fixture.exists("Documents/a.txt"))
        mouseClick(toastUndo())
        waitForToast("Put back 1 of 1 item.")
        verify(fixture.exists("Documents/a.txt"))

        backToTheHomeFolder(other)
        other.close()
        tryVerify(() => !other.visible)
        window.requestActivate()
        tryVerify(() => window.active)
    }

    // A name stored as a letter and a combining mark is confirmed by typing it with the accented key.
    function test_92_aDecomposedNameTypedComposed() {
        const stored = "cafe\u0301-nfd.txt"
        verify(fixture.exists("Documents/" + stored))
        AppState.section = "Browse"
        pressInBrowser(window, stored, "deleteButton")
        tryVerify(sheetShown)
        mouseClick(item("removalSheetRemovePermanently"))
        const field = item("removalSheetConfirmationField")
        tryVerify(() => field.activeFocus)
        compare(item("removalSheetConfirmationText").text, stored)
        const remove = item("removalSheetRemovePermanently")
        fixture.typeKeys("caf\u00e9-nfd.txt")
        compare(field.text, "caf\u00e9-nfd.txt")
        verify(field.text !== stored)
        verify(remove.enabled)
        // Still case-sensitive and untrimmed.
        keyClick(Qt.Key_Space)
        verify(!remove.enabled)
        keyClick(Qt.Key_Backspace)
        verify(remove.enabled)
        render("confirming-composed")
        mouseClick(remove)
        tryVerify(() => !sheetShown())
        verify(!fixture.exists("Documents/" + stored))
        waitForToast("Permanently removed 1 items.")
        backToTheHomeFolder(window)
    }

    // Return and Enter press the sheet's focused button, as Space does: Cancel closes, Move to Trash removes.
    function test_9_returnAndEnterPressTheFocusedButton() {
        const tabTo = name => {
            for (let step = 0; step < 12 && !(window.activeFocusItem && window.activeFocusItem.objectName === name); ++step)
                keyClick(Qt.Key_Tab)
            compare(window.activeFocusItem.objectName, name)
        }
        window.requestActivate()
        tryVerify(() => window.active)
        fixture.present(["Documents/a.txt"], "Delete 1 item")
        tryVerify(sheetShown)
        tabTo("removalSheetCancel")
        keyClick(Qt.Key_Return)
        tryVerify(() => !sheetShown())
        verify(fixture.exists("Documents/a.txt"))

        fixture.present(["Documents/a.txt"], "Delete 1 item")
        tryVerify(sheetShown)
        tabTo("removalSheetMoveToTrash")
        keyClick(Qt.Key_Enter)
        tryVerify(() => !sheetShown())
        verify(!fixture.exists("Documents/a.txt"))
        waitForToast("Moved 1 items to the Trash. Empty Trash later to reclaim space.")
    }
}
