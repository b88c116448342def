// The welcome screen: its two ways into a scan, the folder chooser and its outcomes, the column's width and
// the still storage map.
import QtQuick
import QtTest
import Quarrow

Item {
    id: window
    width: 1320
    height: 860

    Component {
        id: contentView
        ContentView {}
    }
    Component {
        id: welcomeView
        WelcomeView {}
    }

    TestCase {
        name: "WelcomeView"
        when: windowShown

        function cleanup() {
            fixture.releaseScan()
        }

        function test_1_render() {
            const root = createTemporaryObject(contentView, window, { width: window.width, height: window.height })
            const view = findChild(root, "WelcomeView")
            verify(view)
            compare(findChild(view, "headline").text, "Make room for\nwhat’s next.")
            compare(findChild(findChild(view, "scanDiskButton"), "buttonLabel").text, "Scan my disk")
            waitForRendering(root, 1000)
            grabImage(root).save(fixture.artefactDir + "/welcome.png")
        }

        // Every text is as tall as its wrapped lines, whatever the width.
        function verifyTextsFit(item) {
            if (item.lineCount !== undefined && item.visible)
                verify(item.height >= item.contentHeight - 0.5,
                       JSON.stringify(item.text) + " " + item.height + " < " + item.contentHeight)
            for (let i = 0; i < item.children.length; ++i)
                verifyTextsFit(item.children[i])
        }

        function test_2_layoutKeepsItsSpacing_data() {
            return [{ tag: "wide", width: 1400 }, { tag: "regular", width: 1099 }, { tag: "narrow", width: 760 }]
        }

        function test_2_layoutKeepsItsSpacing(data) {
            const view = createTemporaryObject(welcomeView, window, { width: data.width, height: 860 })
            const column = findChild(view, "welcomeColumn")
            waitForRendering(view, 1000)
            verifyTextsFit(view)
            // Every child of the column sits 28 points below the one above.
            for (let i = 1; i < column.children.length; ++i) {
                const above = column.children[i - 1], item = column.children[i]
                fuzzyCompare(item.y - (above.y + above.height), 28, 0.5, "child " + i)
            }
            const text = findChild(view, "heroText")
            for (let i = 1; i < text.children.length; ++i) {
                const above = text.children[i - 1], item = text.children[i]
                fuzzyCompare(item.y - (above.y + above.height), 18, 0.5, "hero text child " + i)
            }
            // The two halves of the hero row share its width.
            compare(text.width, findChild(view, "artworkCard").width)
        }

        function test_3_columnIsCentredAndAtMost1200Wide() {
            const view = createTemporaryObject(welcomeView, window, { width: 1600, height: 860 })
            const column = findChild(view, "welcomeColumn")
            compare(column.width, 1200 - 72)
            compare(column.x, (1600 - 1200) / 2 + 36)
            const narrow = createTemporaryObject(welcomeView, window, { width: 800, height: 500 })
            compare(findChild(narrow, "welcomeColumn").width, 800 - 72)
            verify(narrow.contentHeight > 500)
        }

        function test_4_scanMyDiskAsksForTheWholeDisk() {
            const view = createTemporaryObject(welcomeView, window, { width: 1100, height: 860 })
            fixture.setDiskAccess(false)
            mouseClick(findChild(view, "scanDiskButton"))
            compare(AppState.phase, "diskAccess")
            AppState.leaveDiskAccess()
            fixture.setDiskAccess(true)
            fixture.holdNextScan()
            mouseClick(findChild(view, "scanDiskButton"))
            compare(AppState.phase, "scanning")
            compare(AppState.scanPath, "/")
            fixture.releaseScan()
            tryCompare(AppState, "phase", "done", 5000)
        }

        // The chooser of the view, once it shows the folders of `path` (they are read in the background).
        function chooserAt(view, path) {
            const chooser = findChild(view, "folderChooser")
            verify(chooser)
            tryCompare(chooser, "opened", true)
            tryCompare(chooser, "shownPath", path)
            return chooser
        }

        function row(chooser, name) {
            let item = null
            tryVerify(() => (item = findChild(chooser.contentItem, "chooserRow_" + name)) !== null, 2000, name)
            return item
        }

        function pathComponent(chooser, name) {
            const bar = findChild(chooser.contentItem, "chooserPathBar")
            // Where the folders are drawn, as the user sees them.
            waitForItemPolished(bar.contentItem)
            for (let i = 0; i < bar.contentItem.children.length; ++i) {
                const button = findChild(bar.contentItem.children[i], "pathComponent")
                if (button && button.folderName === name)
                    return button
            }
            return null
        }

        // The user's pause after a click that changed the listing, before the next click counts.
        function settle() {
            wait(Qt.styleHints.mouseDoubleClickInterval + 20)
        }

        // Each case drives the chooser as a user does, from the card to "Scan" (a click, or Return), and names
        // the folder that must be scanned, relative to the home folder.
        function test_5_folderChooserScansWhatTheUserChose_data() {
            return [
                { tag: "Scan at once: the folder shown", steps: [["scan"]], scanned: "" },
                { tag: "Return at once", steps: [["key", Qt.Key_Return]], scanned: "" },
                { tag: "into a folder by double click", steps: [["double", "Documents"], ["scan"]], scanned: "/Documents" },
                { tag: "a folder selected by a click", steps: [["click", "Music"], ["scan"]], scanned: "/Music" },
                { tag: "selected inside a folder entered",
                  steps: [["double", "Documents"], ["settle"], ["click", "Reports"], ["scan"]], scanned: "/Documents/Reports" },
                { tag: "a click below the folders clears the selection",
                  steps: [["click", "Music"], ["empty"], ["scan"]], scanned: "" },
                { tag: "keys: select, go in, Return",
                  steps: [["key", Qt.Key_Down], ["key", Qt.Key_Right], ["shown", "/Documents"], ["key", Qt.Key_Return]],
                  scanned: "/Documents" },
                { tag: "keys: select inside, Enter",
                  steps: [["key", Qt.Key_Down], ["key", Qt.Key_Right], ["shown", "/Documents"], ["key", Qt.Key_Down],
                          ["key", Qt.Key_Enter]],
                  scanned: "/Documents/Reports" },
                { tag: "keys: in and back out",
                  steps: [["key", Qt.Key_Down], ["key", Qt.Key_Right], ["shown", "/Documents"],
                          ["key", Qt.Key_Backspace], ["shown", ""], ["key", Qt.Key_Return]],
                  scanned: "" },
                { tag: "back up by the path bar",
                  steps: [["double", "Documents"], ["settle"], ["double", "Reports"], ["settle"], ["crumb", "Documents"],
                          ["scan"]],
                  scanned: "/Documents" },
                // The rows move under the selection while the chooser is open; the selection stays with its folder.
                { tag: "a folder appears above the selection",
                  steps: [["click", "Music"], ["make", "Apps"], ["row", "Apps"], ["scan"]], scanned: "/Music",
                  cleanup: ["Apps"] },
                { tag: "the selected folder goes",
                  steps: [["make", "Zeta"], ["row", "Zeta"], ["click", "Zeta"], ["remove", "Zeta"], ["norow", "Zeta"],
                          ["scan"]],
                  scanned: "" },
            ]
        }

        function test_5_folderChooserScansWhatTheUserChose(data) {
            verify(fixture.makeFolders(["Documents/Reports", "Music", "Pictures"]))
            const view = createTemporaryObject(welcomeView, window, { width: 1100, height: 720 })
            fixture.holdNextScan()
            mouseClick(findChild(view, "chooseFolderCard"))
            const chooser = chooserAt(view, fixture.home)
            row(chooser, "Music")
            for (const step of data.steps) {
                const [what, arg] = step
                if (what === "click") {
                    mouseClick(row(chooser, arg))
                } else if (what === "settle") {
                    settle()
                } else if (what === "double") {
                    mouseDoubleClickSequence(row(chooser, arg))
                } else if (what === "empty") {
                    const list = findChild(chooser.contentItem, "chooserList")
                    mouseClick(list, list.width / 2, list.height - 5)
                } else if (what === "crumb") {
                    mouseClick(pathComponent(chooser, arg))
                } else if (what === "key") {
                    keyClick(arg)
                } else if (what === "shown") {
                    tryCompare(chooser, "shownPath", fixture.home + arg)
                    row(chooser, arg === "" ? "Music" : "Reports")
                } else if (what === "make") {
                    verify(fixture.makeFolders([arg]))
                } else if (what === "remove") {
                    verify(fixture.removeFolders([arg]))
                } else if (what === "row") {
                    row(chooser, arg)
                } else if (what === "norow") {
                    tryVerify(() => findChild(chooser.contentItem, "chooserRow_" + arg) === null, 3000)
                } else if (what === "scan") {
                    mouseClick(findChild(chooser.contentItem, "chooserScan"))
                }
            }
            if (data.cleanup)
                verify(fixture.removeFolders(data.cleanup))
            compare(AppState.phase, "scanning")
            compare(AppState.scanPath, fixture.home + data.scanned)
            tryCompare(chooser, "visible", false)
        }

        function test_5_folderChooserCancelledStartsNothing_data() {
            return [{ tag: "Cancel", by: "button" }, { tag: "Escape", by: "key" }]
        }

        function test_5_folderChooserCancelledStartsNothing(data) {
            verify(fixture.makeFolders(["Documents/Reports"]))
            const view = createTemporaryObject(welcomeView, window, { width: 1100, height: 720 })
            AppState.leaveDiskAccess()
            const phase = AppState.phase
            const scanned = AppState.scanPath
            mouseClick(findChild(view, "chooseFolderCard"))
            let chooser = chooserAt(view, fixture.home)
            mouseDoubleClickSequence(row(chooser, "Documents"))
            tryCompare(chooser, "shownPath", fixture.home + "/Documents")
            if (data.by === "button")
                mouseClick(findChild(chooser.contentItem, "chooserCancel"))
            else
                keyClick(Qt.Key_Escape)
            tryCompare(chooser, "visible", false)
            compare(AppState.phase, phase)
            compare(AppState.scanPath, scanned)
            // Opened again, it starts at the home folder once more, with nothing selected.
            mouseClick(findChild(view, "chooseFolderCard"))
            chooser = chooserAt(view, fixture.home)
            compare(chooser.selectedPath, "")
            keyClick(Qt.Key_Escape)
            tryCompare(chooser, "visible", false)
        }

        // A folder whose name is not UTF-8 is listed among the others, entered, and scanned by its own bytes.
        function test_5_folderChooserGoesIntoANameThatIsNotUtf8() {
            verify(fixture.makeFolders(["Documents/Reports"]))
            verify(fixture.makeLatin1Folder("Zoë"))
            verify(fixture.makeLatin1Folder("Zoë/Inside"))
            const view = createTemporaryObject(welcomeView, window, { width: 1100, height: 720 })
            fixture.holdNextScan()
            mouseClick(findChild(view, "chooseFolderCard"))
            const chooser = chooserAt(view, fixture.home)
            row(chooser, "Documents")
            mouseDoubleClickSequence(row(chooser, "Zo\uFFFD"))
            tryCompare(chooser, "shownPath", fixture.home + "/Zo\uFFFD")
            settle()
            mouseClick(row(chooser, "Inside"))
            mouseClick(findChild(chooser.contentItem, "chooserScan"))
            compare(AppState.phase, "scanning")
            tryVerify(() => fixture.lastScanLatin1() === fixture.home + "/Zoë/Inside", 2000, fixture.lastScanLatin1())
            fixture.releaseScan()
            tryCompare(AppState, "phase", "done", 5000)
            verify(fixture.removeHome())
        }

        // The home folder did not exist when the screen was made, and was made before the chooser opened: the
        // chooser lists the home folder's own folders and scans the one picked there.
        function test_5_folderChooserAtAHomeMadeAfterLaunch() {
            verify(fixture.removeHome())
            const view = createTemporaryObject(welcomeView, window, { width: 1100, height: 720 })
            waitForRendering(view, 1000)
            verify(fixture.makeFolders(["Music", "Pictures"]))
            fixture.holdNextScan()
            mouseClick(findChild(view, "chooseFolderCard"))
            const chooser = chooserAt(view, fixture.home)
            row(chooser, "Pictures")
            compare(findChild(chooser.contentItem, "chooserList").count, 2)
            mouseClick(row(chooser, "Music"))
            mouseClick(findChild(chooser.contentItem, "chooserScan"))
            compare(AppState.phase, "scanning")
            compare(AppState.scanPath, fixture.home + "/Music")
            fixture.releaseScan()
            tryCompare(AppState, "phase", "done", 5000)
        }

        // A double click enters a folder once: the clicks that follow at once, aimed at what was there before,
        // do nothing, in the list and on the path bar alike; after the pause they count again.
        function test_5_folderChooserDoubleClickActsOnce() {
            const longName = "A folder with a name long enough to push the path bar past its width"
            verify(fixture.makeFolders([longName + "/" + longName, longName + "/B/C"]))
            const view = createTemporaryObject(welcomeView, window, { width: 1100, height: 720 })
            mouseClick(findChild(view, "chooseFolderCard"))
            const chooser = chooserAt(view, fixture.home)
            const list = findChild(chooser.contentItem, "chooserList")
            const first = row(chooser, longName)
            compare(first.index, 0)
            const x = first.width / 2, y = first.height / 2
            mouseDoubleClickSequence(first, x, y)
            tryCompare(chooser, "shownPath", fixture.home + "/" + longName)
            // The same row of the new listing lies under the pointer.
            verify(row(chooser, longName).index === 0)
            mouseClick(list, x + 4, y + 4)
            compare(chooser.selectedIndex, -1)
            mouseDoubleClickSequence(list, x + 4, y + 4)
            compare(chooser.shownPath, fixture.home + "/" + longName)
            settle()
            mouseClick(list, x + 4, y + 4)
            compare(chooser.selectedIndex, 0)

            // Down to C, where the path is wider than its bar; a double click on B there goes up to B, once,
            // though the path moves under the pointer after the first click.
            settle()
            mouseDoubleClickSequence(row(chooser, "B"))
            tryCompare(chooser, "shownPath", fixture.home + "/" + longName + "/B")
            settle()
            mouseDoubleClickSequence(row(chooser, "C"))
            tryCompare(chooser, "shownPath", fixture.home + "/" + longName + "/B/C")
            settle()
            const bar = findChild(chooser.contentItem, "chooserPathBar")
            verify(bar.contentItem.width > bar.width)
            // The two clicks as they come from a hand, with the path laid out again between them.
            const crumb = pathComponent(chooser, "B")
            const at = crumb.mapToItem(bar, crumb.width / 2, crumb.height / 2)
            mouseClick(bar, at.x, at.y)
            tryCompare(chooser, "shownPath", fixture.home + "/" + longName + "/B")
            waitForItemPolished(bar.contentItem)
            wait(20)
            mouseClick(bar, at.x, at.y)
            settle()
            compare(chooser.shownPath, fixture.home + "/" + longName + "/B")
            keyClick(Qt.Key_Escape)
            tryCompare(chooser, "visible", false)
        }

        // A current folder whose name is longer than the path bar keeps both its ends in sight.
        function test_5_folderChooserShortensALongNameInTheMiddle() {
            const longName = "Start of a very long folder name " + "that goes on and on ".repeat(8) + "and its end"
            verify(fixture.makeFolders([longName]))
            const view = createTemporaryObject(welcomeView, window, { width: 1100, height: 720 })
            mouseClick(findChild(view, "chooseFolderCard"))
            const chooser = chooserAt(view, fixture.home)
            mouseDoubleClickSequence(row(chooser, longName))
            tryCompare(chooser, "shownPath", fixture.home + "/" + longName)
            const bar = findChild(chooser.contentItem, "chooserPathBar")
            const button = pathComponent(chooser, longName)
            const text = findChild(button, "pathComponentText")
            waitForItemPolished(bar.contentItem)
            verify(text.truncated)
            const start = text.mapToItem(bar, 0, 0).x
            verify(start >= 0, "the name starts " + start + " before the bar")
            verify(start + text.width <= bar.width + 0.5, "the name ends past the bar")
            verify(text.width > bar.width / 2)
            waitForRendering(view, 1000)
            grabImage(window).save(fixture.artefactDir + "/folder-chooser-long-name.png")
            keyClick(Qt.Key_Escape)
            tryCompare(chooser, "visible", false)
            verify(fixture.removeFolders([longName]))
        }

        function test_5_folderChooserLooksLikeTheApplication() {
            verify(fixture.makeFolders(["Documents/Reports"]))
            // The welcome screen again, as after a folder that could not be read.
            fixture.failNextScan()
            AppState.startScan(fixture.home)
            tryCompare(AppState, "phase", "welcome", 5000)
            AppState.clearToast()
            const view = createTemporaryObject(contentView, window, { width: 1100, height: 720 })
            waitForRendering(view, 1000)
            const before = grabImage(window)
            mouseClick(findChild(view, "chooseFolderCard"))
            const chooser = chooserAt(findChild(view, "WelcomeView"), fixture.home)
            mouseDoubleClickSequence(row(chooser, "Documents"))
            tryCompare(chooser, "shownPath", fixture.home + "/Documents")
            row(chooser, "Reports")
            // "Scan" is the accent button at the trailing end, after Cancel.
            const scan = findChild(chooser.contentItem, "chooserScan")
            const cancel = findChild(chooser.contentItem, "chooserCancel")
            verify(scan.mapToItem(chooser.contentItem, 0, 0).x > cancel.mapToItem(chooser.contentItem, 0, 0).x)
            fuzzyCompare(scan.mapToItem(chooser.contentItem, scan.width, 0).x, chooser.contentItem.width, 1)
            verify(Qt.colorEqual(findChild(scan, "buttonFill").color, UI.accent))
            compare(cancel.height, scan.height)
            // Every folder of the path reads on the panel, and so does each separator between them.
            waitForRendering(view, 1000)
            const image = grabImage(window)
            const frame = findChild(chooser.background, "folderChooserFrame")
            const bar = findChild(chooser.contentItem, "chooserPathBar")
            let separators = 0
            for (let i = 0; i < bar.contentItem.children.length; ++i) {
                const item = bar.contentItem.children[i]
                const separator = findChild(item, "pathSeparator")
                if (separator && separator.visible) {
                    ++separators
                    verify(contrast(separator.color, frame.color) >= 4.5, "separator")
                }
                const text = findChild(item, "pathComponentText")
                if (text && text.visible)
                    verify(contrast(text.color, frame.color) >= 4.5, text.text)
            }
            verify(separators >= 2)
            // The window around the panel is dimmed, and the panel stands out from it by its border.
            const sidebarBefore = before.pixel(5, 700), sidebarNow = image.pixel(5, 700)
            verify(sidebarNow.r + sidebarNow.g + sidebarNow.b < sidebarBefore.r + sidebarBefore.g + sidebarBefore.b - 0.02,
                   sidebarNow + " after " + sidebarBefore)
            const left = frame.mapToItem(window, 0, frame.height / 2)
            const edge = image.pixel(Math.floor(left.x), Math.floor(left.y))
            const panel = image.pixel(Math.floor(left.x) + 6, Math.floor(left.y))
            verify(!Qt.colorEqual(edge, panel), edge + " " + panel)
            image.save(fixture.artefactDir + "/folder-chooser.png")
            keyClick(Qt.Key_Escape)
            tryCompare(chooser, "visible", false)
        }

        // The contrast ratio of two colours, as accessibility guidelines measure it: 1 for none, 21 at most.
        function contrast(a, b) {
            const channel = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
            const luminance = c => 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
            const la = luminance(a), lb = luminance(b)
            return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
        }

        function focused() {
            return window.Window.window.activeFocusItem
        }

        function ringOf(item) {
            for (let i = 0; i < item.children.length; ++i)
                if (item.children[i].objectName === "focusRing")
                    return item.children[i]
            return null
        }

        // Tab walks the screen's controls; each shows the accent ring while the keyboard holds it, and only then.
        function test_7_tabShowsWhereTheFocusIs() {
            fixture.failNextScan()
            AppState.startScan(fixture.home)
            tryCompare(AppState, "phase", "welcome", 5000)
            AppState.clearToast()
            const view = createTemporaryObject(contentView, window, { width: 1100, height: 720 })
            const expected = [findChild(view, "scanDiskButton"), findChild(view, "chooseFolderCard")]
            const reached = []
            for (let step = 0; step < 4; ++step) {
                keyClick(Qt.Key_Tab)
                const item = focused()
                verify(item, "step " + step)
                const ring = ringOf(item)
                verify(ring, item.objectName + " has no focus ring")
                compare(ring.visible, true, item.objectName)
                verify(Qt.colorEqual(ring.borderColor, UI.accent))
                for (const other of expected)
                    if (other !== item)
                        compare(ringOf(other).visible, false, other.objectName + " keeps a ring it lost")
                if (!reached.includes(item))
                    reached.push(item)
            }
            compare(reached.length, expected.length)
            for (const item of expected)
                verify(reached.includes(item), item.objectName + " is never reached")
            // Space presses the control the ring is on: here the card, which opens the chooser.
            while (focused() !== expected[1])
                keyClick(Qt.Key_Tab)
            waitForRendering(view, 1000)
            grabImage(view).save(fixture.artefactDir + "/focus-ring-card.png")
            keyClick(Qt.Key_Space)
            const chooser = findChild(view, "folderChooser")
            tryCompare(chooser, "opened", true)
            const listRing = findChild(chooser.contentItem, "chooserList").parent.children
            const ringOfList = () => Array.from(listRing).find(c => c.objectName === "focusRing")
            compare(ringOfList().visible, true)
            // Tab goes round the chooser's own controls, each with its ring, and never to the screen behind it.
            const inChooser = item => {
                for (let up = item; up; up = up.parent)
                    if (up === chooser.contentItem)
                        return true
                return false
            }
            const list = findChild(chooser.contentItem, "chooserList")
            const names = []
            for (let step = 0; step < 8; ++step) {
                keyClick(Qt.Key_Tab)
                let item = focused()
                verify(inChooser(item), "Tab left the chooser for " + item)
                // The list takes the focus as a whole, whichever of its rows holds it.
                for (let up = item; up; up = up.parent)
                    if (up === list)
                        item = list
                names.push(item.objectName)
                const ring = item === list ? ringOfList() : ringOf(item)
                verify(ring && ring.visible, "no ring on " + item + " " + item.objectName + " after " + names)
            }
            for (const name of ["chooserList", "chooserCancel", "chooserScan", "pathComponent"])
                verify(names.indexOf(name) >= 0, name + " is never reached: " + names)
            keyClick(Qt.Key_Escape)
            tryCompare(chooser, "visible", false)
            // Cancelled, the chooser gives the focus back to the card that opened it, ring and all.
            compare(focused(), expected[1])
            compare(ringOf(expected[1]).visible, true)
            // A click gives the focus without a ring.
            const card = expected[1]
            mouseClick(card)
            tryCompare(chooser, "opened", true)
            compare(ringOfList().visible, false)
            keyClick(Qt.Key_Down)
            compare(ringOfList().visible, true)
            keyClick(Qt.Key_Escape)
            tryCompare(chooser, "visible", false)
            compare(ringOf(card).visible, false)
            compare(focused(), card)
            // Tab passed over the card before the click: the click is still a click.
            while (focused() !== card)
                keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            mouseClick(card)
            tryCompare(chooser, "opened", true)
            compare(ringOfList().visible, false)
            keyClick(Qt.Key_Escape)
            tryCompare(chooser, "visible", false)
            compare(ringOf(card).visible, false)
        }

        // Return and Enter press the focused button, Space's habit: "Scan my disk", the "Choose a folder" card,
        // and in the chooser the button that has the focus, Cancel included, rather than "Scan".
        function test_8_returnAndEnterPressTheFocusedButton_data() {
            return [{ tag: "Return", key: Qt.Key_Return }, { tag: "Enter", key: Qt.Key_Enter }]
        }

        function test_8_returnAndEnterPressTheFocusedButton(data) {
            verify(fixture.makeFolders(["Documents"]))
            fixture.failNextScan()
            AppState.startScan(fixture.home)
            tryCompare(AppState, "phase", "welcome", 5000)
            AppState.clearToast()
            const root = createTemporaryObject(contentView, window, { width: 1100, height: 720 })
            const tabTo = name => {
                for (let step = 0; step < 20 && !(focused() && focused().objectName === name); ++step)
                    keyClick(Qt.Key_Tab)
                compare(focused().objectName, name)
                return focused()
            }
            const card = tabTo("chooseFolderCard")
            keyClick(data.key)
            const chooser = findChild(root, "folderChooser")
            tryCompare(chooser, "opened", true)
            tabTo("chooserCancel")
            keyClick(data.key)
            tryCompare(chooser, "visible", false)
            compare(AppState.phase, "welcome")
            compare(focused(), card)
            compare(ringOf(card).visible, true)

            fixture.setDiskAccess(false)
            tabTo("scanDiskButton")
            keyClick(data.key)
            compare(AppState.phase, "diskAccess")
            AppState.leaveDiskAccess()
            fixture.setDiskAccess(true)

            fixture.failNextScan()
            AppState.startScan(fixture.home)
            tryCompare(AppState, "phase", "welcome", 5000)
            tabTo("chooseFolderCard")
            keyClick(data.key)
            const again = findChild(root, "folderChooser")
            tryCompare(again, "opened", true)
            fixture.holdNextScan()
            tabTo("chooserScan")
            keyClick(data.key)
            compare(AppState.phase, "scanning")
            compare(AppState.scanPath, fixture.home)
            fixture.releaseScan()
            tryCompare(AppState, "phase", "done", 5000)
        }

        function test_6_theMapStandsStill() {
            const view = createTemporaryObject(welcomeView, window, { width: 1100, height: 860 })
            const artwork = findChild(view, "welcomeArtwork")
            compare(artwork.active, false)
            compare(artwork.animating, false)
            compare(artwork.height, 240)
            wait(150)
            compare(artwork.frameCount, 0)
        }
    }
}
