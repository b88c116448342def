// The window loads without a QML warning and shows the screen of each phase and section; the folder chooser's
// path reads on the dark palette; section changes cross-fade unless reduced motion is asked for; toasts appear
// and close, and Undo puts trashed items back.
import QtQuick
import QtTest
import Quarrow

TestCase {
    id: testCase
    name: "Window"
    when: windowShown

    property var window: null

    // Any warning during a test function fails it.
    function init() {
        failOnWarning(/.?/)
    }

    function screenSlots() {
        const host = findChild(window.contentItem, "contentArea").children[0]
        const slots = []
        for (let i = 0; i < host.children.length; ++i)
            if (host.children[i].visible)
                slots.push(host.children[i])
        return slots
    }

    function shownScreen() {
        return findChild(window.contentItem, "contentView").screenName
    }

    function placeholderTitle() {
        const slots = screenSlots()
        const title = findChild(slots[slots.length - 1], "placeholderTitle")
        return title ? title.text : ""
    }

    function render(name) {
        const image = grabImage(window.contentItem)
        image.save(testSupport.artefacts + "/" + name + ".png")
    }

    function initTestCase() {
        const component = Qt.createComponent("qrc:/qt/qml/Quarrow/qml/shell/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
        tryVerify(() => window.active || window.visible)
    }

    function cleanupTestCase() {
        window.destroy()
    }

    function test_0_everyWindowSharesTheOneState() {
        verify(testSupport.isTheApplication(QuarrowApp, AppState))
        // New Window: another window of the application's own, on the same state.
        const before = testSupport.applicationWindows()
        verify(QuarrowApp.newWindow())
        compare(testSupport.applicationWindows(), before + 1)
        compare(testSupport.warnings(), [])
    }

    function test_1_theWindowLoadsWithoutWarnings() {
        compare(window.title, "Quarrow")
        verify(window.width >= 1100)
        verify(window.height >= 720)
        compare(findChild(window.contentItem, "sidebarView").width, 220)
        compare(AppState.phase, "welcome")
        compare(shownScreen(), "WelcomeView")
        render("welcome")
        compare(testSupport.warnings(), [])
    }

    // Qt's folder chooser: its path bar, found by what it holds since its type is Qt's own.
    function folderPathBar(item) {
        if (item.separatorDelegate !== undefined && item.upButton !== undefined)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const bar = folderPathBar(item.children[i])
            if (bar)
                return bar
        }
        return null
    }

    // The contrast ratio of two colours, as accessibility guidelines measure it: 1 for none, 21 at most.
    function contrast(a, b) {
        const channel = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        const luminance = c => 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
        const la = luminance(a), lb = luminance(b)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }

    function test_1_theFolderChoosersPathIsReadable() {
        const welcome = findChild(window.contentItem, "WelcomeView")
        const dialog = findChild(welcome, "folderDialog")
        dialog.currentFolder = "file://" + testSupport.home
        mouseClick(findChild(welcome, "chooseFolderCard"))
        tryCompare(dialog, "visible", true)
        // Popups are drawn above the window's content, under the window's root item.
        let root = window.contentItem
        while (root.parent)
            root = root.parent
        const bar = folderPathBar(root)
        verify(bar)
        const names = []
        for (let i = 0; i < bar.contentChildren.length; ++i)
            if (bar.contentChildren[i].folderName !== undefined)
                names.push(bar.contentChildren[i])
        verify(names.length > 1)
        waitForRendering(root)
        // The field as drawn, past the last folder name, against each name's text.
        const image = grabImage(root)
        const point = bar.mapToItem(root, bar.width - 4, bar.height / 2)
        const field = image.pixel(point.x, point.y)
        for (const name of names)
            verify(contrast(field, name.contentItem.color) >= 4.5,
                   name.folderName + ": " + name.contentItem.color + " on " + field)
        image.save(testSupport.artefacts + "/folder-chooser.png")
        dialog.reject()
        tryCompare(dialog, "visible", false)
        compare(AppState.phase, "welcome")
        compare(testSupport.warnings(), [])
    }

    function test_2_eachPhaseHasItsScreen() {
        AppState.showDiskAccess()
        compare(shownScreen(), "DiskAccessView")
        AppState.leaveDiskAccess()
        compare(shownScreen(), "WelcomeView")

        AppState.startScan(testSupport.home)
        compare(AppState.phase, "scanning")
        compare(shownScreen(), "ScanningView")
        tryCompare(AppState, "phase", "done", 10000)
        // The tree holds the home folder, so the results open on System Data.
        compare(shownScreen(), "SystemDataView")
        compare(placeholderTitle(), "System Data")
        // A change of phase replaces the screen at once.
        compare(screenSlots().length, 1)
        render("done")
        compare(testSupport.warnings(), [])
    }

    function test_3_sectionsCrossFade() {
        Accessibility.reduceMotion = false
        const sections = {
            "Dev Junk": "ReclaimableView", "Categories": "CategoriesView", "Browse": "BrowserView",
            "Treemap": "TreemapView", "Large Files": "LargeFilesView", "Search": "SearchView",
            "System Data": "SystemDataView"
        }
        for (const title in sections) {
            AppState.section = title
            compare(shownScreen(), sections[title])
            tryCompare(testCase, "screenCount", 1, 1000)
        }
        AppState.section = "Browse"
        // Both screens are there while they fade, the new one still partly transparent.
        compare(screenSlots().length, 2)
        verify(screenSlots()[1].opacity < 1)
        tryCompare(testCase, "screenCount", 1, 1000)
        // The old screen leaves on a timer, the new one fades in on the animation clock, which lags behind it
        // on a busy machine.
        tryCompare(screenSlots()[0], "opacity", 1, 1000)
        compare(testSupport.warnings(), [])
    }
    readonly property int screenCount: window ? screenSlots().length : 0

    function test_4_reducedMotionSwitchesAtOnce() {
        Accessibility.reduceMotion = true
        AppState.section = "Search"
        compare(screenSlots().length, 1)
        compare(screenSlots()[0].opacity, 1)
        compare(shownScreen(), "SearchView")
        Accessibility.reduceMotion = false
    }

    function test_5_aFailedScanShowsItsToast() {
        AppState.startScan(testSupport.home + "/no such folder")
        tryCompare(AppState, "phase", "welcome", 10000)
        compare(shownScreen(), "WelcomeView")
        const message = findChild(window.contentItem, "toastMessage")
        verify(message)
        compare(message.text, "This location couldn’t be read. Choose another folder or check access.")
        verify(!findChild(window.contentItem, "toastUndo").visible)
        tryVerify(() => findChild(window.contentItem, "toastCard").opacity === 1, 1000)
        render("toast")

        mouseClick(findChild(window.contentItem, "toastClose"))
        compare(AppState.toast, undefined)
        tryVerify(() => findChild(window.contentItem, "toastMessage") === null, 1000)

        // The earlier results are still there, under their own path.
        AppState.leaveDiskAccess()
        compare(AppState.phase, "done")
        compare(AppState.treePath, testSupport.home)
        compare(testSupport.warnings(), [])
    }

    function test_6_undoPutsTheTrashedItemBack() {
        compare(AppState.phase, "done")
        const path = testSupport.home + "/Documents/a.txt"
        const version = AppState.treeVersion
        testSupport.moveToTrash(path)
        verify(!testSupport.exists(path))
        compare(AppState.treeVersion, version + 1)
        const undo = findChild(window.contentItem, "toastUndo")
        verify(undo && undo.visible)
        compare(undo.text, "Undo")
        tryVerify(() => findChild(window.contentItem, "toastCard").opacity === 1, 1000)
        render("toast-undo")

        mouseClick(undo)
        verify(testSupport.exists(path))
        compare(AppState.treeVersion, version + 2)
        compare(AppState.toast.message, "Put back 1 of 1 item.")
        tryVerify(() => {
            const cards = Array.from(findChild(window.contentItem, "toastView").children)
                .filter(c => c.objectName === "toastCard")
            return cards.length === 1 && !findChild(cards[0], "toastUndo").visible
        }, 1000)
        compare(findChild(window.contentItem, "toastMessage").text, "Put back 1 of 1 item.")
        tryVerify(() => findChild(window.contentItem, "toastCard").opacity === 1, 1000)
        render("toast-undone")
        compare(testSupport.warnings(), [])
    }

    function test_7_toastTextsAreNeverReadAsMarkup() {
        // A failure text names a path, and a folder may be called anything.
        const text = "/Users/ann/<b>x</b> &amp; y: Permission denied"
        AppState.clearToast()
        tryVerify(() => findChild(window.contentItem, "toastMessage") === null, 1000)
        AppState.showToast(text)
        const message = findChild(window.contentItem, "toastMessage")
        verify(message)
        const plain = Qt.createQmlObject("import QtQuick; Text { textFormat: Text.PlainText }", window.contentItem)
        plain.font = message.font
        plain.text = text
        compare(message.contentWidth, plain.contentWidth)
        plain.destroy()
        AppState.clearToast()
        compare(testSupport.warnings(), [])
    }
}
