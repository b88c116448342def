// The treemap screen's toolbar, detail bar and tooltip over a folder four levels deep in long names, in the
// application's window at its minimum size and larger: the breadcrumb follows every drill and every step back,
// the selected folder's name keeps its room beside the buttons, a resize places the detail bar at once, and a
// wide tooltip stays inside the map.
import QtQuick
import QtTest
import Quarrow

TestCase {
    id: test
    name: "TreemapLongNames"
    when: windowShown

    property var window: null
    property var root: null
    property var view: null
    property var model: null
    property var canvas: null
    property var strip: null
    property var detailBar: null

    readonly property var levels: [
        "Quarterly reports and archived presentations of the studio",
        "Client deliverables for the spring campaign of this year",
        "Final renders approved by the art director after the review",
        "High resolution exports for print and for the web gallery"
    ]
    readonly property string posterName:
        "An exported poster with a very long descriptive file name for the print shop.tiff"
    // Wider than the whole map at any of the sizes here.
    readonly property string contactSheetName:
        "Contact sheet of every frame from the shoot, numbered and captioned by the photographer, with " +
        "the retouching notes of the studio and the approvals of the client for each of the selected images.pdf"
    readonly property int minimumWidth: 1100
    readonly property int minimumHeight: 720
    // The least of the selected name that stays readable beside the detail bar's buttons.
    readonly property real readableName: 120

    // Positions of the detail bar between shown and hidden.
    property int movesSeen: 0
    Connections {
        target: test.detailBar
        function onYChanged() {
            const bar = test.detailBar
            if (bar.opacity > 0 && bar.opacity < 1 && bar.y > test.view.height - 16 - bar.height + 0.5)
                ++test.movesSeen
        }
    }

    TextMetrics {
        id: metrics
        elide: Text.ElideRight
    }

    function initTestCase() {
        verify(fixture.scanFolderOfLongNames())
        const component = Qt.createComponent("qrc:/qt/qml/Quarrow/qml/shell/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        // Owned by the test: a window without a parent is the garbage collector's to take mid-test.
        window = component.createObject(test)
        verify(window)
        tryVerify(() => window.visible)
        root = window.contentItem
        waitForRendering(root, 3000)
        mouseClick(findChild(findChild(root, "navRow_Treemap"), "navButton"))
        tryVerify(() => findChild(root, "contentView").screenName === "TreemapView")
        view = child(root, "TreemapView")
        model = view.model
        canvas = child(view, "treemapCanvas")
        strip = child(view, "treemapBreadcrumb")
        detailBar = child(view, "treemapDetailBar")
        tryCompare(model, "isLayingOut", false, 5000)
    }

    function cleanupTestCase() {
        Accessibility.reduceMotion = false
        window.destroy()
    }

    function init() {
        failOnWarning(/.?/)
        resizeWindow(minimumWidth, minimumHeight)
        settle()
        while (model.stackDepth > 0) {
            keyClick(Qt.Key_Up, Qt.ControlModifier)
            settle()
        }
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

    // The window's size below its menu bar, as the window manager would set it.
    function resizeWindow(width, height) {
        window.width = width
        window.height = height + (window.menuBar ? window.menuBar.height : 0)
        tryVerify(() => Math.abs(root.width - width) < 1 && Math.abs(root.height - height) < 1, 2000,
                  "the window's content is " + root.width + " × " + root.height)
    }

    function levelPath(depth) {
        return fixture.longNames + "/" + levels.slice(0, depth).join("/")
    }

    function save(name) {
        grabImage(window.contentItem.parent).save(fixture.artefactDir + "/" + name + ".png")
    }

    // The last crumb's trailing edge is the strip's, or the strip shows every crumb from its start.
    function lastCrumbAtEnd() {
        const last = findChild(view, "crumb_" + model.stackDepth)
        if (!last)
            return false
        const right = last.mapToItem(strip, last.width, 0).x
        if (strip.contentWidth <= strip.width + 1)
            return strip.contentX === 0 && right <= strip.width + 1
        return Math.abs(right - strip.width) <= 1
    }

    function expectLastCrumbAtEnd() {
        tryVerify(lastCrumbAtEnd, 2000, "the last crumb at the strip's trailing edge at depth " + model.stackDepth)
        // Where the scroll ends, not a point it passes.
        wait(250)
        verify(lastCrumbAtEnd(), "the last crumb still at the trailing edge at depth " + model.stackDepth)
    }

    function drillInto(depth) {
        const folder = fixture.tileStrip(model, levelPath(depth))
        verify(folder.x >= 0, "no tile for level " + depth)
        mouseDoubleClickSequence(canvas, folder.x, folder.y)
        compare(model.stackDepth, depth)
        settle()
    }

    function test_1_theLastCrumbFollowsEveryDrillAndEveryStepBack() {
        for (let depth = 1; depth <= levels.length; ++depth) {
            drillInto(depth)
            expectLastCrumbAtEnd()
        }
        // The names do not fit at this width: the strip really scrolls.
        verify(strip.contentWidth > strip.width + 100, strip.contentWidth + " in " + strip.width)
        save("treemap-long-names-drilled")

        for (let depth = levels.length - 1; depth >= 1; --depth) {
            keyClick(Qt.Key_Up, Qt.ControlModifier)
            compare(model.stackDepth, depth)
            settle()
            expectLastCrumbAtEnd()
        }

        // A crumb further back, once the strip is dragged to show it, does the same.
        drillInto(2)
        drillInto(3)
        expectLastCrumbAtEnd()
        const first = child(view, "crumb_1")
        mouseDrag(strip, 40, strip.height / 2, strip.width - 80, 0)
        tryVerify(() => first.mapToItem(strip, 0, 0).x >= 0 && first.mapToItem(strip, first.width, 0).x <= strip.width, 2000,
                  "the first drilled folder's crumb in view")
        mouseClick(first)
        compare(model.stackDepth, 1)
        settle()
        expectLastCrumbAtEnd()

        // Without motion the strip is at the end as soon as the crumbs are.
        Accessibility.reduceMotion = true
        drillInto(2)
        drillInto(3)
        expectLastCrumbAtEnd()
        keyClick(Qt.Key_Up, Qt.ControlModifier)
        settle()
        expectLastCrumbAtEnd()
        Accessibility.reduceMotion = false
    }

    function selectFolder(depth) {
        const bar = child(view, "treemapDetailBar")
        const folder = fixture.tileStrip(model, levelPath(depth))
        verify(folder.x >= 0)
        mouseClick(canvas, folder.x, folder.y)
        tryCompare(child(bar, "detailName"), "text", levels[depth - 1])
        tryCompare(bar, "opacity", 1)
        return bar
    }

    function test_2_theSelectedNameKeepsItsRoomAtEveryWidth() {
        for (const size of [[minimumWidth, minimumHeight], [1800, 1100]]) {
            resizeWindow(size[0], size[1])
            settle()
            const bar = selectFolder(1)
            compare(child(bar, "detailLookInside").visible, true)
            const name = child(bar, "detailName")
            const sizeText = child(bar, "detailSize")
            const close = child(bar, "detailClose")
            const label = size[0] + " × " + size[1] + ": "
            verify(name.width >= Math.min(readableName, name.implicitWidth), label + "the name is " + name.width + " wide")
            metrics.font = name.font
            metrics.text = name.text
            metrics.elideWidth = name.width
            verify(metrics.elidedText.length > 3, label + "the name shows " + metrics.elidedText)
            // The name ends before the size text begins, and the row still ends inside the bar.
            verify(name.mapToItem(bar, name.width, 0).x <= sizeText.mapToItem(bar, 0, 0).x + 1, label)
            verify(close.mapToItem(bar, close.width, 0).x <= bar.width - 16 + 1, label + "the buttons run past the bar")
            // Where the share gives way, the bytes stay whole.
            compare(sizeText.truncated, false, label + "the size shows " + sizeText.text)
            verify(sizeText.text.startsWith("42.0 MB"), label + "the size shows " + sizeText.text)
            save("treemap-long-name-detail-" + size[0])
            if (size[0] > minimumWidth) {
                compare(sizeText.text, sizeText.full, label + "the share is shown")
                compare(name.truncated, false, label + "the whole name fits")
                compare(sizeText.truncated, false, label + "the whole size fits")
            }
            mouseClick(child(bar, "detailClose"))
            tryCompare(bar, "visible", false)
        }
    }

    function test_3_aResizePlacesTheDetailBarAtOnce() {
        const bar = child(view, "treemapDetailBar")
        const atPlace = () => Math.abs(bar.y - (view.height - 16 - bar.height)) < 0.5
        selectFolder(1)
        tryVerify(atPlace)
        for (const size of [[1800, 1100], [1300, 800], [minimumWidth, minimumHeight]]) {
            resizeWindow(size[0], size[1])
            verify(atPlace(), size + ": the bar is at " + bar.y + " in a screen " + view.height + " tall")
            compare(bar.opacity, 1)
            compare(bar.x, 24)
            compare(bar.width, view.width - 48)
        }
        // Its going, and its coming, still move: the bar passes through places between.
        movesSeen = 0
        mouseClick(child(bar, "detailClose"))
        tryCompare(bar, "visible", false)
        verify(movesSeen > 0, "the bar went at once")
        movesSeen = 0
        selectFolder(1)
        tryVerify(atPlace)
        verify(movesSeen > 0, "the bar came at once")
        mouseClick(child(bar, "detailClose"))
        tryCompare(bar, "visible", false)
    }

    function test_4_aWideTooltipStaysInsideTheMap() {
        const tooltip = child(view, "treemapTooltip")
        const tooltipName = child(tooltip, "tooltipName")
        for (let depth = 1; depth < levels.length; ++depth)
            drillInto(depth)
        // A name wider than the map shortens, and the tooltip spans the map.
        const sheet = fixture.tileCentre(model, levelPath(levels.length - 1) + "/" + contactSheetName)
        verify(sheet.x >= 0)
        mouseMove(canvas, sheet.x, sheet.y)
        tryCompare(tooltipName, "text", contactSheetName)
        tryVerify(() => tooltipName.truncated, 2000, "the name of " + contactSheetName.length + " characters in full")
        tryVerify(() => tooltip.x === 0 && Math.abs(tooltip.width - canvas.width) < 0.5, 2000,
                  "the tooltip spans " + tooltip.x + " to " + (tooltip.x + tooltip.width) + " of " + canvas.width)
        mouseMove(view, 10, 10)
        tryCompare(tooltip, "visible", false)

        drillInto(levels.length)
        for (const size of [[minimumWidth, minimumHeight], [1800, 1100]]) {
            resizeWindow(size[0], size[1])
            settle()
            const poster = fixture.tileCentre(model, levelPath(levels.length) + "/" + posterName)
            verify(poster.x >= 0)
            // Far from the edges it sits below and right of the pointer.
            mouseMove(canvas, 40, 40)
            tryCompare(tooltipName, "text", posterName)
            tryVerify(() => tooltip.width > 180, 2000, "a tooltip " + tooltip.width + " wide")
            compare(tooltip.x, 54)
            // Near the right edge all of it stays inside the area.
            for (const fromEdge of [10, 100, 200]) {
                mouseMove(canvas, canvas.width - fromEdge, canvas.height / 2)
                tryVerify(() => Math.abs(tooltip.x + tooltip.width - canvas.width) < 0.5, 2000,
                          "at " + fromEdge + " from the edge the tooltip spans " + tooltip.x + " to " +
                          (tooltip.x + tooltip.width) + " of " + canvas.width)
                compare(tooltipName.truncated, false)
            }
            save("treemap-long-name-tooltip-" + size[0])
            mouseMove(view, 10, 10)
            tryCompare(tooltip, "visible", false)
        }
    }
}
