// The folder browser as a user meets it in the application's window at its minimum size: rows biggest first,
// drilling down and back by the row, Back, Ctrl+Up and the breadcrumb, bundles revealed instead of entered, a
// folder of more rows than are shown, and rows removed through the sheet, to the Trash and back by Undo, and
// for good.
import QtQuick
import QtTest
import Quarrow

TestCase {
    id: test
    name: "BrowserView"
    when: windowShown

    property var window: null
    property var view: null

    function initTestCase() {
        // Screens replace one another at once, without a cross-fade.
        Accessibility.reduceMotion = true
        fixture.makeFile("Stuff/big.bin", 400000)
        fixture.makeFile("Stuff/mid.bin", 200000)
        fixture.makeFile("Stuff/small.bin", 100000)
        fixture.makeFile("Projects/client-website-2026/assets-and-images/original-photographs/edited-versions/"
                         + "final-exports/for-print/deep.psd", 60000)
        fixture.makeFile("Photos Library.photoslibrary/database.sqlite", 300000)
        fixture.makeFile("Downloads/setup.dmg", 250000)
        for (let i = 0; i < 450; ++i)
            fixture.makeFile("Many/file" + i + ".txt", 4096 * (1 + i % 7))
        const component = Qt.createComponent("qrc:/qt/qml/Quarrow/qml/shell/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        // Owned by the test: a window without a parent is the garbage collector's to take mid-test.
        window = component.createObject(test)
        verify(window)
        tryVerify(() => window.visible)
        AppState.startScan(fixture.home)
        tryCompare(AppState, "phase", "done", 10000)
        view = findChild(window.contentItem, "contentView")
        verify(view)
        AppState.section = "Browse"
        tryVerify(() => findChild(view.current, "BrowserView") !== null)
        tryVerify(() => shownRows().length === 5)
    }

    // Any warning during a test function fails it.
    function init() {
        failOnWarning(/.?/)
    }

    function cleanupTestCase() {
        window.destroy()
    }

    // In the screen shown now, not in one that is leaving.
    function child(name) {
        const item = findChild(view.current, name)
        verify(item, name)
        return item
    }
    function browser() { return child("browserModel") }
    // A row is built once the list has laid out the folder shown.
    function row(name) {
        const list = child("browserList")
        tryVerify(() => findChild(list, "browserRow_" + name) !== null, 5000, name)
        return findChild(list, "browserRow_" + name)
    }
    function clickRow(name) {
        const item = row(name)
        // On the row's empty middle, away from its buttons.
        mouseClick(item, item.width * 0.45, item.height / 2)
    }
    // The crumbs of the folder shown, once a frame has laid them out (those of the folder left go at the
    // next turn of the event loop), as a user sees them before pressing one.
    function crumb(i) {
        wait(20)
        return child("crumb_" + i)
    }
    function crumbLabels() {
        wait(20)
        const labels = []
        for (let i = 0; i < browser().crumbs.length; ++i)
            labels.push(findChild(child("crumb_" + i), "crumbLabel").text)
        return labels
    }
    function shownRows() {
        const list = child("browserList")
        const names = []
        const items = list.contentItem.children
        for (let i = 0; i < items.length; ++i)
            if (items[i].objectName.startsWith("browserRow_"))
                names.push({ name: items[i].name, y: items[i].y })
        names.sort((a, b) => a.y - b.y)
        return names.map(entry => entry.name)
    }

    function test_1_theHomeFolderBiggestFirst() {
        compare(crumbLabels(), ["your home folder"])
        compare(child("backButton").enabled, false)
        compare(child("headerLine").text.endsWith(" · 5 items, biggest first"), true)
        compare(shownRows().slice(0, 3), ["Many", "Stuff", "Photos Library.photoslibrary"])
        // The largest row fills its bar's track.
        compare(findChild(row("Many"), "rowBarFill").width, 74)
        compare(findChild(row("Stuff"), "rowChevron").opacity, 1)
        compare(findChild(row("Photos Library.photoslibrary"), "rowChevron").opacity, 0)
        compare(findChild(row("Stuff"), "rowDescription").text, "A folder holding 3 items.")
        compare(findChild(row("Downloads"), "rowDescription").text,
                "Everything you've downloaded. Old installers pile up here.")
        compare(child("browserFooter").visible, false)
        grabImage(window.contentItem).save(fixture.artefactDir + "/browser-home.png")
    }

    function test_2_downAndBack() {
        clickRow("Stuff")
        compare(crumbLabels(), ["your home folder", "Stuff"])
        compare(shownRows(), ["big.bin", "mid.bin", "small.bin"])
        compare(findChild(row("big.bin"), "rowBarFill").width, 74)
        verify(findChild(row("small.bin"), "rowBarFill").width < 74 / 2)
        compare(child("backButton").enabled, true)

        keySequence("Ctrl+Up")
        compare(crumbLabels(), ["your home folder"])
        compare(child("backButton").enabled, false)
        keySequence("Ctrl+Up")  // nothing further back
        compare(crumbLabels(), ["your home folder"])

        clickRow("Stuff")
        mouseClick(child("backButton"))
        compare(crumbLabels(), ["your home folder"])
    }

    function test_3_theBreadcrumbFollowsTheDeepestFolder() {
        clickRow("Projects")
        const folders = ["client-website-2026", "assets-and-images", "original-photographs", "edited-versions",
                         "final-exports", "for-print"]
        for (const name of folders)
            clickRow(name)
        compare(crumbLabels(), ["your home folder", "Projects"].concat(folders))
        compare(shownRows(), ["deep.psd"])
        const crumbs = child("breadcrumb")
        // The last crumb lies at the trailing edge.
        tryVerify(() => crumbs.contentWidth > crumbs.width && crumbs.contentX === crumbs.contentWidth - crumbs.width,
                  5000)
        const last = crumb(7)
        const right = last.mapToItem(crumbs, last.width, 0).x
        verify(Math.abs(right - crumbs.width) < 1, right)
        grabImage(window.contentItem).save(fixture.artefactDir + "/browser-deep.png")

        mouseClick(crumb(2))
        compare(crumbLabels(), ["your home folder", "Projects", "client-website-2026"])
        // The crumbs fit again, and the first comes back into view.
        tryVerify(() => crumbs.contentWidth <= crumbs.width && crumbs.contentX === 0, 5000)
        mouseClick(crumb(0))
        compare(crumbLabels(), ["your home folder"])
    }

    function test_4_bundlesAndFilesAreRevealed() {
        fixture.clearRevealed()
        clickRow("Photos Library.photoslibrary")
        compare(crumbLabels(), ["your home folder"])
        clickRow("Downloads")
        clickRow("setup.dmg")
        mouseClick(child("showInFinderButton"))
        compare(fixture.revealed, [fixture.home + "/Photos Library.photoslibrary",
                                     fixture.home + "/Downloads/setup.dmg", fixture.home + "/Downloads"])
        mouseClick(crumb(0))
    }

    function test_5_aFolderOfMoreRowsThanShown() {
        clickRow("Many")
        const list = child("browserList")
        compare(list.count, 400)
        // Only the rows in view are built.
        verify(shownRows().length < 40, shownRows().length)
        compare(child("headerLine").text.endsWith(" · 450 items, biggest first"), true)
        list.positionViewAtEnd()
        tryCompare(child("browserFooter"), "visible", true)
        compare(child("browserFooter").text, "+ 50 smaller items not shown")
        mouseClick(crumb(0))
        // Back at the root, the list starts at its top.
        compare(list.contentY, list.originY)
    }

    function sheetShown() {
        const frame = findChild(window.contentItem, "removalSheet")
        return frame !== null && frame.visible
    }
    function sheetItem(name) {
        const found = findChild(window.contentItem, name)
        verify(found, name)
        return found
    }
    // The toast on screen; a card that is leaving no longer responds.
    function toastCard() {
        const toasts = findChild(window.contentItem, "toastView")
        for (let i = 0; toasts && i < toasts.children.length; ++i)
            if (toasts.children[i].objectName === "toastCard" && toasts.children[i].enabled)
                return toasts.children[i]
        return null
    }
    function toastMessage() {
        const card = toastCard()
        return card ? findChild(card, "toastMessage").text : ""
    }

    function test_6_aRowToTheTrashAndBack() {
        clickRow("Stuff")
        const mid = row("mid.bin")
        compare(findChild(mid, "trashButton").enabled, true)
        mouseClick(findChild(mid, "trashButton"))
        const request = fixture.presentedRequest()
        verify(request)
        compare(request.rows.length, 1)
        compare(request.rows[0].id, fixture.home + "/Stuff/mid.bin")
        compare(request.rows[0].name, "mid.bin")
        compare(request.targets.map(t => t.path), [fixture.home + "/Stuff/mid.bin"])
        compare(request.confirmationText, "mid.bin")
        compare(request.contentsOnly, false)

        tryVerify(sheetShown)
        compare(findChild(sheetItem("removalSheet"), "removalSheetRowName").text, "mid.bin")
        grabImage(window.contentItem).save(fixture.artefactDir + "/browser-sheet.png")
        mouseClick(sheetItem("removalSheetMoveToTrash"))
        tryVerify(() => !sheetShown(), 5000)
        verify(!fixture.exists("Stuff/mid.bin"))
        // The folder stays; its rows follow the tree.
        compare(crumbLabels(), ["your home folder", "Stuff"])
        tryVerify(() => shownRows().length === 2)
        compare(shownRows(), ["big.bin", "small.bin"])
        compare(child("headerLine").text.endsWith(" · 2 items, biggest first"), true)

        tryVerify(() => toastMessage() === "Moved 1 items to the Trash. Empty Trash later to reclaim space.", 5000)
        mouseClick(findChild(toastCard(), "toastUndo"))
        tryVerify(() => toastMessage() === "Put back 1 of 1 item.", 5000)
        verify(fixture.exists("Stuff/mid.bin"))
        tryVerify(() => shownRows().length === 3)
        compare(shownRows(), ["big.bin", "mid.bin", "small.bin"])
        compare(crumbLabels(), ["your home folder", "Stuff"])
        AppState.clearToast()
        mouseClick(crumb(0))
    }

    // Removed for good from far down a long list: the list is rebuilt from its top, and a row that was not shown
    // takes the free place.
    function test_7_aRowRemovedForGoodFromFarDown() {
        clickRow("Many")
        const list = child("browserList")
        list.positionViewAtEnd()
        tryCompare(child("browserFooter"), "visible", true)
        const rows = shownRows()
        const last = rows[rows.length - 1]
        const target = row(last)
        const deleteButton = findChild(target, "deleteButton")
        verify(deleteButton.enabled)
        mouseClick(deleteButton)
        tryVerify(sheetShown)
        mouseClick(sheetItem("removalSheetRemovePermanently"))
        const field = sheetItem("removalSheetConfirmationField")
        tryVerify(() => field.activeFocus)
        for (const character of last)
            keyClick(character)
        mouseClick(sheetItem("removalSheetRemovePermanently"))
        tryVerify(() => !sheetShown(), 5000)
        verify(!fixture.exists("Many/" + last))

        tryCompare(list, "contentY", list.originY)
        compare(list.count, 400)
        compare(child("headerLine").text.endsWith(" · 449 items, biggest first"), true)
        list.positionViewAtEnd()
        tryCompare(child("browserFooter"), "text", "+ 49 smaller items not shown")
        verify(shownRows().indexOf(last) < 0)
        AppState.clearToast()
    }

    // A desktop user double-clicks a folder row by habit. The folder opens, one level deeper; the second click,
    // which lands on the first row of the new listing, neither enters that folder nor reveals that file.
    // A double click at one point of the list, its events a few milliseconds apart as a hand's are, well within
    // the double-click interval: between the two clicks the window gets its frame, so the second one meets what
    // the first put on screen.
    function doubleClick(item, x, y) {
        const list = child("browserList")
        const p = item.mapToItem(list, x, y)
        mouseDoubleClickSequence(list, p.x, p.y, Qt.LeftButton, Qt.NoModifier, 30)
    }

    function test_8_aDoubleClickOnAFolderOpensItOnce_data() {
        return [
            { tag: "a file comes first", path: [], folder: "Many", firstRowIsFolder: false },
            { tag: "a folder comes first", path: ["Projects"], folder: "client-website-2026",
              firstRowIsFolder: true },
        ]
    }
    function test_8_aDoubleClickOnAFolderOpensItOnce(data) {
        // The long listing the test before left may still be building its rows past the screen's end; the
        // toolkit warns when a listing changes under rows it is still building.
        wait(250)
        mouseClick(crumb(0))
        for (const name of data.path)
            clickRow(name)
        const depth = browser().crumbs.length
        compare(shownRows()[0], data.folder)
        fixture.clearRevealed()

        const item = row(data.folder)
        doubleClick(item, item.width * 0.45, item.height / 2)
        compare(browser().crumbs.length, depth + 1)
        compare(crumbLabels()[depth], data.folder)
        compare(browser().currentPath, [fixture.home].concat(data.path, [data.folder]).join("/"))
        const first = row(shownRows()[0])
        compare(first.canDrill, data.firstRowIsFolder)
        compare(fixture.revealed, [])

        // A click of its own acts again.
        mouseClick(first, first.width * 0.45, first.height / 2)
        if (data.firstRowIsFolder)
            compare(browser().crumbs.length, depth + 2)
        else
            compare(fixture.revealed.length, 1)
        mouseClick(crumb(0))
    }
}
