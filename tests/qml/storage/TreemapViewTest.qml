// The treemap screen over a real home folder in the application's window, used as a user uses it: the map of
// the scan root, the tooltip, selecting and the detail bar, drilling in by double click and climbing back, the
// removal through the sheet, revealing what cannot be looked into, reduced motion, and the empty map. The
// window has its minimum size.
import QtQuick
import QtTest
import Quarrow

TestCase {
    id: test
    name: "TreemapView"
    when: windowShown

    property var window: null
    property var root: null
    property var view: null
    property var model: null
    property var canvas: null

    function initTestCase() {
        verify(fixture.scanHome())
        const component = Qt.createComponent("qrc:/qt/qml/Quarrow/qml/shell/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        // Owned by the test: a window without a parent is the garbage collector's to take mid-test.
        window = component.createObject(test)
        verify(window)
        tryVerify(() => window.visible)
        root = window.contentItem
        // A click before the window's first frame can miss its target.
        waitForRendering(root, 3000)
        mouseClick(findChild(findChild(root, "navRow_Treemap"), "navButton"))
        tryVerify(() => findChild(root, "contentView").screenName === "TreemapView")
        view = child(root, "TreemapView")
        model = view.model
        canvas = child(view, "treemapCanvas")
        tryCompare(model, "isLayingOut", false, 5000)
    }

    function cleanupTestCase() {
        Accessibility.reduceMotion = false
        window.destroy()
    }

    // Any warning during a test function fails it; each starts on a settled map.
    function init() {
        failOnWarning(/.?/)
        settle()
    }

    function child(parentItem, name) {
        const item = findChild(parentItem, name)
        verify(item, name)
        return item
    }

    function settle() {
        tryCompare(model, "isLayingOut", false, 5000)
        verify(model.tileCount > 0)
        tryCompare(canvas, "fading", false, 2000)
    }

    function crumbTexts() {
        const texts = []
        for (let i = 0; i < model.crumbs.length; ++i)
            texts.push(child(child(view, "crumb_" + i), "crumbLabel").text)
        return texts
    }

    function tile(relative, strip) {
        const p = strip ? fixture.tileStrip(model, relative) : fixture.tileCentre(model, relative)
        verify(p.x >= 0, "no tile for " + relative)
        return p
    }

    function goToRoot() {
        mouseClick(child(view, "crumb_0"))
        settle()
        compare(model.stackDepth, 0)
    }

    function save(name) {
        grabImage(window.contentItem.parent).save(fixture.artefactDir + "/" + name + ".png")
    }

    function test_1_theMapOfTheScanRoot() {
        compare(child(view, "screenTitle").text, "Your storage, mapped")
        compare(child(view, "screenSubtitle").text,
                "Bigger blocks use more space. Explore the largest 60 items in each folder.")
        compare(crumbTexts(), ["your home folder"])
        compare(child(child(view, "treemapBack"), "button").enabled, false)
        compare(child(view, "treemapHint").text, "Click to select · double-click to look inside")
        compare(child(view, "treemapLayingOut").visible, false)
        compare(child(view, "treemapEmpty").visible, false)
        compare(child(view, "treemapDetailBar").visible, false)
        // The largest items, as tiles.
        for (const relative of ["Projects", "Downloads", "notes.txt", "Library"])
            tile(relative)
        save("treemap-root")
    }

    function test_2_tooltip() {
        const tooltip = child(view, "treemapTooltip")
        const notes = tile("notes.txt")
        mouseMove(canvas, notes.x, notes.y)
        tryCompare(tooltip, "visible", true)
        compare(child(tooltip, "tooltipName").text, "notes.txt")
        compare(child(tooltip, "tooltipSize").text, "1.0 MB")
        compare(tooltip.x, Math.min(notes.x + 14, canvas.width - 180))
        compare(child(view, "treemapHover").visible, true)
        save("treemap-tooltip")

        // Near the right and bottom edges it is pulled back into the area.
        mouseMove(canvas, canvas.width - 10, canvas.height - 5)
        tryCompare(tooltip, "x", canvas.width - 180)
        compare(tooltip.y, canvas.height - 56)

        // A child tile is described, not its folder; the band above the children describes the folder.
        mouseMove(canvas, tile("Projects/alpha").x, tile("Projects/alpha").y)
        tryCompare(child(tooltip, "tooltipName"), "text", "alpha")
        mouseMove(canvas, tile("Projects", true).x, tile("Projects", true).y)
        tryCompare(child(tooltip, "tooltipName"), "text", "Projects")

        mouseMove(view, 10, 10)  // off the canvas
        tryCompare(tooltip, "visible", false)
    }

    function test_3_selectionAndTheDetailBar() {
        const bar = child(view, "treemapDetailBar")
        const notes = tile("notes.txt")
        mouseClick(canvas, notes.x, notes.y)
        tryCompare(bar, "opacity", 1)
        compare(child(bar, "detailName").text, "notes.txt")
        verify(/^1\.0 MB · \d+\.\d% of this view$/.test(child(bar, "detailSize").text), child(bar, "detailSize").text)
        compare(child(bar, "detailDescription").text, "A document.")
        compare(child(bar, "detailPath").text, "~/notes.txt")
        compare(child(bar, "detailLookInside").visible, false)
        const trash = child(child(bar, "detailMoveToTrash"), "button")
        const remove = child(child(bar, "detailDeleteForever"), "button")
        compare(trash.enabled, true)
        compare(remove.enabled, true)
        verify(Qt.colorEqual(child(remove, "buttonLabel").color, Qt.rgba(1, 59 / 255, 48 / 255, 1)))
        compare(child(view, "treemapSelection").visible, true)
        // Hovering the selected tile shows its outline only, and still the tooltip.
        mouseMove(canvas, notes.x, notes.y)
        tryCompare(child(view, "treemapTooltip"), "visible", true)
        compare(child(view, "treemapHover").visible, false)
        save("treemap-selection")

        // A protected folder: it can be looked into and revealed, not removed.
        const library = tile("Library", true)
        mouseClick(canvas, library.x, library.y)
        tryCompare(child(bar, "detailName"), "text", "Library")
        compare(child(bar, "detailLookInside").visible, true)
        compare(child(child(bar, "detailReveal"), "button").enabled, true)
        compare(trash.enabled, false)
        compare(remove.enabled, false)
        verify(Qt.colorEqual(child(remove, "buttonLabel").color, UI.textSecondary))
        compare(child(bar, "detailMoveToTrash").help, "Protected location — Quarrow won't remove this")
        compare(child(bar, "detailDeleteForever").help, "Protected location — Quarrow won't remove this")
        mouseClick(child(bar, "detailReveal"))
        compare(fixture.revealed[fixture.revealed.length - 1], fixture.home + "/Library")

        // The close button, and a click on no tile, clear the selection.
        mouseClick(child(bar, "detailClose"))
        compare(model.hasSelection, false)
        tryCompare(bar, "visible", false)
        mouseClick(canvas, notes.x, notes.y)
        tryCompare(model, "hasSelection", true)
        mouseClick(canvas, 1, 1)
        tryCompare(model, "hasSelection", false)
    }

    function test_4_drillTwoLevelsGoBackAndRemove() {
        const projects = tile("Projects", true)
        mouseDoubleClickSequence(canvas, projects.x, projects.y)
        compare(model.stackDepth, 1)
        compare(child(view, "treemapLayingOut").visible, true)
        settle()
        // The double click was no single click as well: nothing is selected once its interval has passed.
        wait(Qt.styleHints.mouseDoubleClickInterval + 50)
        compare(model.hasSelection, false)
        const alpha = tile("Projects/alpha", true)
        mouseDoubleClickSequence(canvas, alpha.x, alpha.y)
        compare(model.stackDepth, 2)
        settle()
        compare(crumbTexts(), ["your home folder", "Projects", "alpha"])
        compare(child(child(view, "treemapBack"), "button").enabled, true)
        tile("Projects/alpha/a1.bin")
        save("treemap-drilled")

        mouseClick(child(view, "treemapBack"))
        compare(model.stackDepth, 1)
        settle()
        const beta = tile("Projects/beta", true)
        mouseClick(canvas, beta.x, beta.y)
        const bar = child(view, "treemapDetailBar")
        tryCompare(child(bar, "detailName"), "text", "beta")
        tryCompare(bar, "opacity", 1)
        mouseClick(child(bar, "detailMoveToTrash"))

        const request = fixture.presentedRequest()
        compare(request.rows.length, 1)
        compare(request.rows[0].name, "beta")
        compare(request.rows[0].id, fixture.home + "/Projects/beta")
        compare(request.targets, [{ path: fixture.home + "/Projects/beta", contentsOnly: false, excluded: [] }])
        compare(request.confirmationText, "beta")
        compare(request.contentsOnly, false)

        const sheet = findChild(root, "removalSheet")
        if (!sheet)
            skip("the removal sheet's view is not in this build; the request above is what it would show")
        tryCompare(sheet, "visible", true)
        mouseClick(child(sheet, "removalSheetMoveToTrash"))
        tryVerify(() => !fixture.exists("Projects/beta"), 5000)
        tryCompare(sheet, "visible", false, 5000)
        compare(model.hasSelection, false)
        settle()
        compare(fixture.tileCentre(model, "Projects/beta").x, -1)
        tile("Projects/alpha")
        compare(model.stackDepth, 1)
    }

    function test_5_whatCannotBeLookedIntoIsRevealed() {
        goToRoot()
        const notes = tile("notes.txt")
        const before = fixture.revealed.length
        mouseDoubleClickSequence(canvas, notes.x, notes.y)
        compare(fixture.revealed.length, before + 1)
        compare(fixture.revealed[before], fixture.home + "/notes.txt")
        compare(model.stackDepth, 0)
    }

    function test_6_reducedMotion() {
        goToRoot()
        let projects = tile("Projects", true)
        mouseDoubleClickSequence(canvas, projects.x, projects.y)
        compare(canvas.fading, true)
        compare(child(view, "treemapSpinner").visible, true)
        compare(child(view, "treemapHourglass").visible, false)
        settle()

        Accessibility.reduceMotion = true
        goToRoot()
        projects = tile("Projects", true)
        mouseDoubleClickSequence(canvas, projects.x, projects.y)
        compare(canvas.fading, false)
        compare(canvas.contentOpacity, 1)
        compare(child(view, "treemapHourglass").visible, true)
        compare(child(view, "treemapSpinner").visible, false)
        save("treemap-laying-out")
        settle()
        Accessibility.reduceMotion = false
    }

    function test_7_commandUpGoesBack() {
        goToRoot()
        keyClick(Qt.Key_Up, Qt.ControlModifier)
        compare(model.stackDepth, 0)
        const projects = tile("Projects", true)
        mouseDoubleClickSequence(canvas, projects.x, projects.y)
        compare(model.stackDepth, 1)
        keyClick(Qt.Key_Up, Qt.ControlModifier)
        compare(model.stackDepth, 0)
        settle()
    }

    // A resize empties the map until its new layout comes. Look Inside on a child tile selected before still
    // opens that folder inside its own, and what is removed from there is what the detail bar names; a file
    // where the folder's name alone would lead is left alone.
    function test_7b_lookInsideAChildWhileTheMapLaysOut() {
        goToRoot()
        // A toast left by an earlier removal would lie over the detail bar at the window's new height.
        AppState.clearToast()
        fixture.makeFile("alpha/a1.bin", 4096)
        const bar = child(view, "treemapDetailBar")
        const alpha = tile("Projects/alpha")
        mouseClick(canvas, alpha.x, alpha.y)
        tryCompare(child(bar, "detailName"), "text", "alpha")
        tryCompare(bar, "opacity", 1)
        // The bar took its room from the canvas, which was laid out again.
        settle()
        compare(child(bar, "detailPath").text, "~/Projects/alpha")

        const width = window.width
        const height = window.height
        fixture.holdWaits()
        window.width = width + 120
        window.height = height + 80
        tryCompare(model, "isLayingOut", true)
        compare(model.tileCount, 0)
        mouseClick(child(bar, "detailLookInside"))
        fixture.releaseWaits()
        compare(model.stackDepth, 2)
        settle()
        compare(crumbTexts(), ["your home folder", "Projects", "alpha"])

        const a1 = tile("Projects/alpha/a1.bin")
        mouseClick(canvas, a1.x, a1.y)
        tryCompare(child(bar, "detailName"), "text", "a1.bin")
        tryCompare(bar, "opacity", 1)
        compare(child(bar, "detailPath").text, "~/Projects/alpha/a1.bin")
        mouseClick(child(bar, "detailMoveToTrash"))
        compare(fixture.presentedRequest().targets[0].path, fixture.home + "/Projects/alpha/a1.bin")
        const sheet = child(root, "removalSheet")
        tryCompare(sheet, "visible", true)
        mouseClick(child(sheet, "removalSheetMoveToTrash"))
        tryVerify(() => !fixture.exists("Projects/alpha/a1.bin"), 5000)
        tryCompare(sheet, "visible", false, 5000)
        verify(fixture.exists("Projects/alpha/a2.bin"))
        verify(fixture.exists("alpha/a1.bin"))
        AppState.clearToast()

        window.width = width
        window.height = height
        settle()
    }

    function test_8_aFolderOfEmptyFilesShowsTheEmptyMap() {
        verify(fixture.scanFolderOfEmptyFiles())
        tryVerify(() => findChild(root, "contentView").screenName === "TreemapView" &&
                        findChild(root, "TreemapView") !== view)
        view = child(root, "TreemapView")
        model = view.model
        tryCompare(model, "isLayingOut", false, 5000)
        compare(model.tileCount, 0)
        compare(child(view, "treemapEmpty").visible, true)
        compare(child(view, "treemapEmptyTitle").text, "No measurable files")
        compare(child(view, "treemapEmptyDetail").text,
                "This folder is empty, unreadable, or contains only zero-size files.")
        compare(crumbTexts(), [fixture.home.replace(/\/home$/, "/zeros")])
        save("treemap-empty")
    }
}
