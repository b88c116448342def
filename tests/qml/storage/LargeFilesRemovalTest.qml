// Removing a large file as a user does, in the application's window: "Trash" on its row, "Move to Trash" in the
// sheet, the row gone and the toast with Undo; Undo puts the file back in place and in the list. A name that is
// not UTF-8 goes to the Trash the same way, and "Delete…" removes for good once the name is typed, also a file
// already in the Trash, which cannot go there again.
import QtQuick
import QtTest
import Quarrow

TestCase {
    id: test
    name: "LargeFilesRemoval"
    when: windowShown

    property var window: null

    function item(name) {
        const found = findChild(window.contentItem, name)
        verify(found, name)
        return found
    }

    function sheetShown() {
        const frame = findChild(window.contentItem, "removalSheet")
        return frame !== null && frame.visible
    }

    function rows() {
        const list = findChild(window.contentItem, "fileRowsView")
        if (!list)
            return []
        list.forceLayout()
        const found = []
        const items = list.contentItem.children
        for (let i = 0; i < items.length; ++i)
            if (items[i].objectName === "fileRow")
                found.push(items[i])
        return found.sort((a, b) => a.index - b.index)
    }

    function rowNames() {
        return rows().map(row => row.name)
    }

    function rowNamed(name) {
        for (const row of rows())
            if (row.name === name)
                return row
        fail("no row " + name)
    }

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

    function initTestCase() {
        const component = Qt.createComponent("qrc:/qt/qml/Quarrow/qml/shell/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        // Owned by the test: a window without a parent is the garbage collector's to take mid-test.
        window = component.createObject(test)
        verify(window)
        tryVerify(() => window.visible)
        fixture.scanHome()
        tryCompare(AppState, "phase", "done", 10000)
        AppState.section = "Large Files"
        tryVerify(() => rowNames().length === 4, 5000)
    }

    function cleanupTestCase() {
        window.destroy()
    }

    // Any warning during a test function fails it.
    function init() {
        failOnWarning(/.?/)
    }

    function test_1_trashAndUndo() {
        compare(rowNames(), ["holiday.mov", "installer.dmg", fixture.displayName("odd"), "huge.plist"])
        mouseClick(findChild(rowNamed("holiday.mov"), "trashButton"))
        tryVerify(sheetShown)
        compare(item("removalSheetTitle").text, "How would you like to remove these items?")
        grabImage(window.contentItem).save(fixture.artefactDir + "/large-files-sheet.png")

        mouseClick(item("removalSheetMoveToTrash"))
        tryVerify(() => toastMessage() === "Moved 1 items to the Trash. Empty Trash later to reclaim space.", 5000)
        verify(!sheetShown())
        verify(!fixture.existsOnDisk("movie"))
        tryVerify(() => rowNames().indexOf("holiday.mov") < 0)
        compare(rowNames(), ["installer.dmg", fixture.displayName("odd"), "huge.plist"])

        const undo = findChild(toastCard(), "toastUndo")
        verify(undo.visible)
        mouseClick(undo)
        tryVerify(() => toastMessage() === "Put back 1 of 1 item.", 5000)
        verify(fixture.existsOnDisk("movie"))
        tryVerify(() => rowNames().length === 4, 5000)
        compare(rowNames()[0], "holiday.mov")
    }

    function test_2_aNameThatIsNotUtf8GoesToTheTrash() {
        mouseClick(findChild(rowNamed(fixture.displayName("odd")), "trashButton"))
        tryVerify(sheetShown)
        verify(fixture.requested("odd"))
        mouseClick(item("removalSheetMoveToTrash"))
        tryVerify(() => toastMessage() === "Moved 1 items to the Trash. Empty Trash later to reclaim space.", 5000)
        verify(!fixture.existsOnDisk("odd"))
        tryCompare(rowNames(), "length", 3)
        verify(rowNames().indexOf(fixture.displayName("odd")) < 0)
    }

    function test_3_deleteForeverAfterTypingTheName() {
        mouseClick(findChild(rowNamed("installer.dmg"), "deleteButton"))
        tryVerify(sheetShown)
        mouseClick(item("removalSheetRemovePermanently"))
        tryCompare(item("removalSheetTitle"), "text", "Confirm permanent removal")
        const field = item("removalSheetConfirmationField")
        tryVerify(() => field.activeFocus)
        for (const c of "installer.dmg")
            keyClick(c)
        mouseClick(item("removalSheetRemovePermanently"))
        tryVerify(() => toastMessage() === "Permanently removed 1 items.", 5000)
        verify(!fixture.existsOnDisk("installer"))
        tryVerify(() => rowNames().indexOf("installer.dmg") < 0)
    }

    // A file already in the Trash: its row offers only "Delete…", the sheet's "Move to Trash" is off and says why,
    // and removing it for good takes its info file with it.
    function test_4_aFileInTheTrashGoesForGoodWithItsInfoFile() {
        // The toast of the removal before says the same as this one's will: without it, the wait for this one
        // cannot end before its batch does.
        AppState.clearToast()
        fixture.addFile("trashed", ".local/share/Trash/files/old.iso", 500000000)
        fixture.addFile("trashedInfo", ".local/share/Trash/info/old.iso.trashinfo", 4096)
        fixture.scanHome()
        tryCompare(AppState, "phase", "done", 10000)
        AppState.section = "Large Files"
        tryVerify(() => rowNames().indexOf("old.iso") >= 0, 5000)
        const row = rowNamed("old.iso")
        compare(findChild(findChild(row, "trashButton"), "actionButton").enabled, false)

        mouseClick(findChild(row, "deleteButton"))
        tryVerify(sheetShown)
        verify(fixture.requested("trashed"))
        const moveToTrash = item("removalSheetMoveToTrash")
        compare(moveToTrash.enabled, false)
        compare(moveToTrash.opacity, 0.5)
        // The sheet lays itself out in the frames after it shows: the pointer goes to the button once it stays put.
        let last = null
        tryVerify(() => {
            const at = moveToTrash.mapToItem(null, 0, 0)
            const still = last !== null && at.x === last.x && at.y === last.y
            last = at
            return still
        }, 3000)
        mouseMove(moveToTrash, moveToTrash.width / 2, moveToTrash.height / 2)
        tryVerify(() => moveToTrash.toolTipPopup.visible, 3000)
        compare(moveToTrash.toolTipPopup.text, "Already in the Trash — delete it for good instead")
        grabImage(window.contentItem).save(fixture.artefactDir + "/large-files-sheet-trashed.png")
        mouseClick(moveToTrash)
        verify(sheetShown())
        verify(fixture.existsOnDisk("trashed"))

        mouseClick(item("removalSheetRemovePermanently"))
        const field = item("removalSheetConfirmationField")
        tryVerify(() => field.activeFocus)
        for (const c of "old.iso")
            keyClick(c)
        mouseClick(item("removalSheetRemovePermanently"))
        tryVerify(() => toastMessage() === "Permanently removed 1 items.", 5000)
        verify(!fixture.existsOnDisk("trashed"))
        verify(!fixture.existsOnDisk("trashedInfo"))
        tryVerify(() => rowNames().indexOf("old.iso") < 0)
    }
}
