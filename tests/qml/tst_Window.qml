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
        image.save(testSupport.artefactDir + "/" + name + ".png")
    }

    function initTestCase() {
        const component = Qt.createComponent("qrc:/qt/qml/Quarrow/qml/shell/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        // Owned by the test: a window without a parent is the garbage collector's to take mid-test.
        window = component.createObject(testCase)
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

    // The contrast ratio of two colours, as accessibility guidelines measure it: 1 for none, 21 at most.
    function contrast(a, b) {
        const channel = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        const luminance = c => 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
        const la = luminance(a), lb = luminance(b)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }

    // Keys go to the window that has the focus: this one, for the tests that type.
    function activate(target) {
        target.requestActivate()
        tryVerify(() => target.active, 2000)
    }

    function test_1_theFolderChoosersPathIsReadable() {
        activate(window)
        const welcome = findChild(window.contentItem, "WelcomeView")
        const chooser = findChild(welcome, "folderChooser")
        mouseClick(findChild(welcome, "chooseFolderCard"))
        tryCompare(chooser, "opened", true)
        compare(chooser.shownPath, testSupport.home)
        const bar = findChild(chooser.contentItem, "chooserPathBar")
        const names = []
        tryVerify(() => bar.count > 1)
        for (let i = 0; i < bar.contentItem.children.length; ++i) {
            const text = findChild(bar.contentItem.children[i], "pathComponentText")
            if (text && text.visible)
                names.push(text)
        }
        verify(names.length > 1)
        // The field as drawn, past the last folder name, against each name's text.
        let root = window.contentItem
        while (root.parent)
            root = root.parent
        waitForRendering(root)
        const image = grabImage(root)
        const point = bar.mapToItem(root, bar.width - 4, bar.height / 2)
        const field = image.pixel(point.x, point.y)
        for (const name of names)
            verify(contrast(field, name.color) >= 4.5, name.text + ": " + name.color + " on " + field)
        image.save(testSupport.artefactDir + "/folder-chooser.png")
        keyClick(Qt.Key_Escape)
        tryCompare(chooser, "visible", false)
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
        compare(findChild(screenSlots()[0], "systemDataCaption").visible, true)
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

    function rootItem() {
        let root = window.contentItem
        while (root.parent)
            root = root.parent
        return root
    }

    function menuTitles(menu) {
        const titles = []
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            titles.push(item.objectName === "menuSeparator" ? "—" : item.text)
        }
        return titles
    }

    function openMenu(index) {
        const title = window.menuBar.itemAt(index)
        mouseClick(title)
        tryCompare(title.menu, "opened", true)
        return title.menu
    }

    function menuItem(menu, text) {
        for (let i = 0; i < menu.count; ++i)
            if (menu.itemAt(i).text === text)
                return menu.itemAt(i)
        return null
    }

    function test_8_menusShowTheirCommandsAndShortcuts() {
        activate(window)
        const application = openMenu(0)
        compare(menuTitles(application), ["About Quarrow", "—", "Check for Updates…", "—", "Quit Quarrow"])
        const quit = menuItem(application, "Quit Quarrow")
        compare(findChild(quit, "menuItemShortcut").text, "Ctrl+Q")
        for (let i = 0; i < application.count; ++i)
            if (application.itemAt(i).objectName === "menuSeparator")
                verify(application.itemAt(i).height <= 9, "separator " + application.itemAt(i).height + " tall")
        // The item under the pointer is filled with the accent and its text turns white.
        const updates = menuItem(application, "Check for Updates…")
        mouseMove(updates, updates.width / 2, updates.height / 2)
        tryCompare(updates, "highlighted", true)
        verify(Qt.colorEqual(findChild(updates, "menuItemHighlight").color, UI.accent))
        verify(Qt.colorEqual(findChild(updates, "menuItemText").color, "white"))
        waitForRendering(rootItem())
        grabImage(rootItem()).save(testSupport.artefactDir + "/menu-application.png")
        keyClick(Qt.Key_Escape)
        tryCompare(application, "visible", false)

        const file = openMenu(1)
        compare(menuTitles(file), ["New Window", "Close Window"])
        compare(findChild(menuItem(file, "New Window"), "menuItemShortcut").text, "Ctrl+N")
        compare(findChild(menuItem(file, "Close Window"), "menuItemShortcut").text, "Ctrl+W")
        waitForRendering(rootItem())
        grabImage(rootItem()).save(testSupport.artefactDir + "/menu-file.png")
        keyClick(Qt.Key_Escape)
        tryCompare(file, "visible", false)
        compare(testSupport.warnings(), [])
    }

    // The menus from the keyboard: F10 opens the first, Alt with a title's underlined letter opens that menu, the
    // arrows move between menus and commands, Return and Enter choose, Escape closes.
    function test_8_menusFromTheKeyboard() {
        activate(window)
        const bar = window.menuBar
        const application = bar.menuAt(0), file = bar.menuAt(1)
        compare(bar.itemAt(0).contentItem.text, "<u>Q</u>uarrow")
        compare(bar.itemAt(1).contentItem.text, "<u>F</u>ile")
        // The window has taken the keyboard, as it has long before a user's first key.
        tryVerify(() => window.activeFocusItem !== null)

        keyClick(Qt.Key_F10)
        tryCompare(application, "opened", true)
        keyClick(Qt.Key_Right)
        tryCompare(file, "opened", true)
        verify(!application.visible)
        keyClick(Qt.Key_Escape)
        tryCompare(file, "visible", false)

        keyClick(Qt.Key_F, Qt.AltModifier)
        tryCompare(file, "opened", true)
        keyClick(Qt.Key_Escape)
        tryCompare(file, "visible", false)

        // Alt+Q, then Down to "About Quarrow" and Return: the About window.
        keyClick(Qt.Key_Q, Qt.AltModifier)
        tryCompare(application, "opened", true)
        keyClick(Qt.Key_Down)
        compare(application.itemAt(application.currentIndex).text, "About Quarrow")
        keyClick(Qt.Key_Return)
        tryCompare(application, "visible", false)
        const about = findChild(window, "aboutWindow")
        tryCompare(about, "visible", true)
        activate(about)
        keyClick(Qt.Key_Escape)
        tryCompare(about, "visible", false)

        // F10, over to File, Down to "New Window" and Enter: one more window.
        activate(window)
        tryVerify(() => window.activeFocusItem !== null)
        const before = testSupport.applicationWindows()
        keyClick(Qt.Key_F10)
        tryCompare(application, "opened", true)
        keyClick(Qt.Key_Right)
        tryCompare(file, "opened", true)
        keyClick(Qt.Key_Down)
        compare(file.itemAt(file.currentIndex).text, "New Window")
        keyClick(Qt.Key_Enter)
        tryCompare(testSupport, "windowCount", before + 1, 2000)
        const windows = testSupport.openApplicationWindows()
        activate(windows[windows.length - 1])
        keySequence("Ctrl+W")
        tryCompare(testSupport, "windowCount", before, 2000)

        // Left goes back from File to the first menu.
        activate(window)
        tryVerify(() => window.activeFocusItem !== null)
        keyClick(Qt.Key_F, Qt.AltModifier)
        tryCompare(file, "opened", true)
        keyClick(Qt.Key_Left)
        tryCompare(application, "opened", true)
        verify(!file.visible)
        keyClick(Qt.Key_Escape)
        tryCompare(application, "visible", false)
        // Closed so, the menu opens again at its first Alt+Q.
        keyClick(Qt.Key_Q, Qt.AltModifier)
        tryCompare(application, "opened", true)
        keyClick(Qt.Key_Escape)
        tryCompare(application, "visible", false)
        compare(testSupport.warnings(), [])
    }

    function test_9_quitAndCloseWindow() {
        activate(window)
        const quits = testSupport.quitRequests
        keySequence("Ctrl+Q")
        compare(testSupport.quitRequests, quits + 1)
        mouseClick(menuItem(openMenu(0), "Quit Quarrow"))
        compare(testSupport.quitRequests, quits + 2)

        // Close Window closes the window it is pressed in, and only that one; the closed window is gone, not
        // hidden with its screens still following the state.
        const before = testSupport.applicationWindows()
        verify(QuarrowApp.newWindow())
        let windows = testSupport.openApplicationWindows()
        activate(windows[windows.length - 1])
        keySequence("Ctrl+W")
        tryCompare(testSupport, "windowCount", before, 2000)
        verify(window.visible)

        verify(QuarrowApp.newWindow())
        windows = testSupport.openApplicationWindows()
        const third = windows[windows.length - 1]
        activate(third)
        const title = third.menuBar.itemAt(1)
        mouseClick(title)
        tryCompare(title.menu, "opened", true)
        mouseClick(menuItem(title.menu, "Close Window"))
        tryCompare(testSupport, "windowCount", before, 2000)
        verify(window.visible)
        compare(testSupport.quitRequests, quits + 2)
        compare(testSupport.warnings(), [])
    }

    function test_9_theAboutWindow() {
        activate(window)
        mouseClick(menuItem(openMenu(0), "About Quarrow"))
        const about = findChild(window, "aboutWindow")
        verify(about)
        tryCompare(about, "visible", true)
        const icon = findChild(about.contentItem, "aboutIcon")
        verify(icon.width >= 64 && icon.height === icon.width)
        compare(findChild(about.contentItem, "aboutName").text, "Quarrow")
        compare(findChild(about.contentItem, "aboutVersion").text, "Version " + QuarrowApp.version)
        verify(QuarrowApp.version !== "")
        verify(findChild(about.contentItem, "aboutCopyright").text.startsWith("Copyright ©"))
        waitForRendering(about.contentItem)
        grabImage(about.contentItem).save(testSupport.artefactDir + "/about.png")
        activate(about)
        keyClick(Qt.Key_Escape)
        tryCompare(about, "visible", false)
        compare(testSupport.warnings(), [])
    }

    function test_9_theToastFromTheKeyboard() {
        if (AppState.phase !== "done") {
            AppState.startScan(testSupport.home)
            tryCompare(AppState, "phase", "done", 10000)
        }
        const path = testSupport.home + "/Documents/a.txt"
        testSupport.moveToTrash(path)
        verify(!testSupport.exists(path))
        activate(window)
        let undo = null
        for (let step = 0; step < 40 && !undo; ++step) {
            keyClick(Qt.Key_Tab)
            if (window.activeFocusItem && window.activeFocusItem.objectName === "toastUndo")
                undo = window.activeFocusItem
        }
        verify(undo, "Tab never reaches Undo")
        compare(findChild(undo, "focusRing").visible, true)
        tryVerify(() => findChild(window.contentItem, "toastCard").opacity === 1, 1000)
        grabImage(rootItem()).save(testSupport.artefactDir + "/toast-undo-focused.png")
        keyClick(Qt.Key_Space)
        verify(testSupport.exists(path))
        tryCompare(AppState.toast, "message", "Put back 1 of 1 item.")

        // The close button is reached the same way, and closes the toast.
        let close = null
        for (let step = 0; step < 40 && !close; ++step) {
            keyClick(Qt.Key_Tab)
            if (window.activeFocusItem && window.activeFocusItem.objectName === "toastClose")
                close = window.activeFocusItem
        }
        verify(close, "Tab never reaches the close button")
        compare(findChild(close, "focusRing").visible, true)
        keyClick(Qt.Key_Space)
        compare(AppState.toast, undefined)
        compare(testSupport.warnings(), [])
    }

    function test_9_clicksOnTheToastStayThere() {
        // Something under the toast that counts the clicks that reach it.
        const area = findChild(window.contentItem, "contentArea")
        const below = Qt.createQmlObject("import QtQuick; MouseArea { property int clicks: 0; onClicked: ++clicks }",
                                         area)
        below.anchors.fill = area
        AppState.showToast("Moved 1 items to the Trash. Empty Trash later to reclaim space.")
        tryVerify(() => findChild(window.contentItem, "toastCard") && findChild(window.contentItem, "toastCard").opacity === 1, 1000)
        const body = findChild(findChild(window.contentItem, "toastCard"), "toastBody")
        mouseClick(body, 4, body.height / 2)
        mouseClick(body, body.width / 2, 4)
        compare(below.clicks, 0)
        mouseClick(area, 20, 20)
        compare(below.clicks, 1)
        below.destroy()
        AppState.clearToast()
        compare(testSupport.warnings(), [])
    }
}
