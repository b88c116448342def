// The Large Files screen after a scan of the home folder: the rows, largest first, with their folder lines and
// sizes; Reveal; the removal buttons, their tooltips and colours by the removal rule; and the request a row puts
// on the removal sheet, by the raw path, for a name that is not UTF-8 too; and a file already in the Trash.
import QtQuick
import QtTest
import Quarrow

Rectangle {
    id: window
    color: UI.canvas
    // The content area of the smallest window.
    width: 1100 - 221
    height: 720

    Component {
        id: largeFilesView
        LargeFilesView {}
    }

    TestCase {
        id: test
        name: "LargeFilesView"
        when: windowShown

        property var view: null

        // The screen shown before the first tree is published: nothing to collect, then a collection that
        // holds until the test lets it end.
        function initTestCase() {
            view = largeFilesView.createObject(window, { width: window.width, height: window.height })
            verify(view)
            const model = findChild(view, "largeFilesModel")
            compare(model.loading, false)
            fixture.holdCollections(model)
            fixture.scanHome()
            tryCompare(AppState, "phase", "done", 5000)
            compare(model.loading, true)
            compare(findChild(view, "largeFilesLoading").visible, true)
            compare(findChild(view, "fileRowsView").visible, false)
            grabImage(window).save(fixture.artefactDir + "/large-files-loading.png")
            fixture.releaseCollections()
            tryCompare(model, "loading", false, 5000)
        }

        function cleanupTestCase() {
            view.destroy()
        }

        // Any warning during a test function fails it.
        function init() {
            failOnWarning(/.?/)
        }

        function rows() {
            const list = findChild(view, "fileRowsView")
            verify(list)
            // The rows a user sees once the list has laid out what its model holds.
            list.forceLayout()
            const found = []
            const items = list.contentItem.children
            for (let i = 0; i < items.length; ++i)
                if (items[i].objectName === "fileRow")
                    found.push(items[i])
            return found.sort((a, b) => a.index - b.index)
        }

        function rowNamed(name) {
            for (const row of rows())
                if (row.name === name)
                    return row
            fail("no row " + name)
        }

        function action(row, name) {
            const item = findChild(row, name)
            verify(item, name)
            return item
        }

        function test_1_theHeaderAndTheFilesLargestFirst() {
            compare(findChild(view, "screenTitle").text, "Your biggest files")
            compare(findChild(view, "screenSubtitle").text,
                    "Files over 100 MB, largest first. Review before removing — these are yours.")
            compare(findChild(view, "largeFilesLoading").visible, false)
            tryVerify(() => rows().length === 4)

            const shown = rows().map(row => [findChild(row, "fileRowName").text, findChild(row, "fileRowFolder").text,
                                             findChild(row, "fileRowSize").text])
            compare(shown, [["holiday.mov", "~/Movies", "2.00 GB"],
                            ["installer.dmg", "~/Downloads", "800.0 MB"],
                            [fixture.displayName("odd"), "~/Downloads", "300.0 MB"],
                            ["huge.plist", "~/Library/Preferences", "150.0 MB"]])
            grabImage(window).save(fixture.artefactDir + "/large-files.png")
        }

        function test_2_revealGoesToTheFileManagerByRawPath() {
            mouseClick(action(rowNamed(fixture.displayName("odd")), "revealButton"))
            tryCompare(fixture, "revealCount", 1)
            verify(fixture.lastRevealed("odd"))
            compare(AppState.removalSheet.presented, false)
        }

        function test_3_theRemovalRuleDecidesTheButtons() {
            const allowed = rowNamed("holiday.mov")
            const refused = rowNamed("huge.plist")
            compare(action(allowed, "trashButton").help, "Moves to the Trash")
            compare(action(allowed, "deleteButton").help, "Remove permanently — cannot be undone")
            verify(Qt.colorEqual(action(allowed, "deleteButton").tint, Qt.rgba(1, 59 / 255, 48 / 255, 1)))
            compare(findChild(action(allowed, "trashButton"), "actionButton").enabled, true)

            for (const name of ["trashButton", "deleteButton"]) {
                compare(findChild(action(refused, name), "actionButton").enabled, false, name)
                compare(action(refused, name).help, "Protected location — Quarrow won't remove this", name)
            }
            verify(Qt.colorEqual(action(refused, "deleteButton").tint, UI.textSecondary))
            compare(findChild(action(refused, "deleteButton"), "actionButton").opacity, 1)
            // Pressing a disabled button requests nothing; Reveal still works.
            mouseClick(action(refused, "trashButton"))
            mouseClick(action(refused, "deleteButton"))
            compare(AppState.removalSheet.presented, false)
            mouseClick(action(refused, "revealButton"))
            tryVerify(() => fixture.lastRevealed("prefs"))

            // The tooltip of a disabled button still shows under the pointer.
            const trash = action(refused, "trashButton")
            mouseMove(trash, trash.width / 2, trash.height / 2)
            tryCompare(trash, "hovered", true)
            // The row stays lit while the pointer is on one of its buttons.
            verify(refused.hovering)
            tryCompare(trash.toolTipPopup, "visible", true, 3000)
            compare(trash.toolTipPopup.text, "Protected location — Quarrow won't remove this")
            mouseMove(view, 5, 5)
        }

        function test_4_aRowRequestsItsRemovalOnTheSheet() {
            mouseClick(action(rowNamed(fixture.displayName("odd")), "trashButton"))
            compare(AppState.removalSheet.presented, true)
            verify(fixture.requested("odd"))
            const fromTrash = AppState.removalSheet.rows
            compare(AppState.removalSheet.confirmationText, fixture.displayName("odd"))
            // "Delete…" on the same row asks for the same removal; the sheet offers both ways.
            mouseClick(action(rowNamed(fixture.displayName("odd")), "deleteButton"))
            verify(fixture.requested("odd"))
            compare(AppState.removalSheet.rows, fromTrash)
            compare(AppState.removalSheet.confirmationText, fixture.displayName("odd"))
            mouseClick(action(rowNamed("installer.dmg"), "deleteButton"))
            verify(fixture.requested("installer"))
        }

        // A file already in the Trash: "Trash" is off and says why, "Delete…" removes it for good.
        function test_5_aFileInTheTrashCanOnlyBeDeletedForGood() {
            AppState.removalSheet.cancel()
            compare(AppState.removalSheet.presented, false)
            fixture.addFile("trashed", ".local/share/Trash/files/old.iso", 500000000)
            fixture.scanHome()
            tryCompare(AppState, "phase", "done", 5000)
            // The collections of the new tree are held until released.
            tryVerify(() => {
                fixture.releaseCollections()
                return rows().length === 5
            }, 5000)
            const trashed = rowNamed("old.iso")
            compare(findChild(trashed, "fileRowFolder").text, "~/.local/share/Trash/files")

            const trash = action(trashed, "trashButton")
            compare(findChild(trash, "actionButton").enabled, false)
            compare(trash.help, "Already in the Trash — delete it for good instead")
            const del = action(trashed, "deleteButton")
            compare(findChild(del, "actionButton").enabled, true)
            compare(del.help, "Remove permanently — cannot be undone")
            verify(Qt.colorEqual(del.tint, Qt.rgba(1, 59 / 255, 48 / 255, 1)))

            mouseClick(trash)
            compare(AppState.removalSheet.presented, false)
            mouseMove(trash, trash.width / 2, trash.height / 2)
            tryCompare(trash.toolTipPopup, "visible", true, 3000)
            compare(trash.toolTipPopup.text, "Already in the Trash — delete it for good instead")
            mouseMove(view, 5, 5)

            mouseClick(del)
            compare(AppState.removalSheet.presented, true)
            verify(fixture.requested("trashed"))
            grabImage(window).save(fixture.artefactDir + "/large-files-trashed.png")
            AppState.removalSheet.cancel()
        }
    }
}
