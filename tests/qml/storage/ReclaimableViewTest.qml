// The developer junk screen as a user meets it, at the window's minimum size: the default ticks, ticking by
// hand, Clean Selected and the request it presents, Review, advice that can't be ticked, and a clean machine.
import QtQuick
import QtTest
import Quarrow

Item {
    id: window
    width: 1100
    height: 720

    Component {
        id: contentView
        ContentView {}
    }

    TestCase {
        id: test
        name: "ReclaimableView"
        when: windowShown

        property var view: null

        // Allocated sizes are whole blocks of 4,096 bytes: these give 60.0, 40.0, 30.0 and 20.0 MB.
        readonly property var developerHome: [
            ["proj/web/node_modules/react/index.js", 60000000],
            ["Library/Developer/Xcode/DerivedData/App/Build", 40000000],
            [".npm/_cacache/content", 30000000],
            ["Library/Containers/com.docker.docker/Docker.raw", 20000000],
            ["Documents/essay.pdf", 1000000]
        ]

        // Any warning during a test function fails it.
        function init() {
            failOnWarning(/.?/)
        }

        function initTestCase() {
            view = contentView.createObject(window, { width: window.width, height: window.height })
            verify(view)
        }

        function cleanupTestCase() {
            view.destroy()
        }

        function child(parent, name) {
            const item = findChild(parent, name)
            verify(item, name)
            return item
        }

        function screen() {
            // The screen of the section shown now, not one still fading out.
            return child(view.current, "ReclaimableView")
        }

        // Rows are built once the list has its height.
        function row(index) {
            tryVerify(() => findChild(screen(), "junkRow_" + index), 1000, "junkRow_" + index)
            return child(screen(), "junkRow_" + index)
        }

        function scanHomeWith(files) {
            fixture.clear()
            for (const entry of files)
                fixture.makeFile(entry[0], entry[1])
            fixture.scanHome()
            tryCompare(AppState, "phase", "done", 10000)
        }

        function openSection(section) {
            const nav = child(child(view, "navRow_" + section), "navButton")
            mouseClick(nav)
            compare(AppState.section, section)
        }

        function ticked(index) {
            const box = findChild(row(index), "junkCheckbox")
            return box.visible && box.checked
        }

        function test_1_defaultTicks() {
            scanHomeWith(developerHome)
            openSection("Dev Junk")
            compare(child(screen(), "screenTitle").text, "Developer junk that rebuilds itself")
            const titles = ["node_modules — web", "Xcode build files", "npm cache", "Docker data"]
            for (let i = 0; i < titles.length; ++i)
                compare(child(row(i), "junkTitle").text, titles[i])
            compare(child(row(0), "junkPath").text, "~/proj/web/node_modules")
            compare(child(row(0), "junkSize").text, "60.0 MB")
            compare([ticked(0), ticked(1), ticked(2), ticked(3)], [false, true, true, false])
            // Advice has the info symbol in place of a checkbox.
            compare(child(row(3), "junkCheckbox").visible, false)
            compare(child(row(3), "advisorySymbol").visible, true)
            compare(child(row(1), "advisorySymbol").visible, false)
            compare(child(screen(), "reclaimTotal").text, "Reclaim 70.0 MB")
            const clean = child(screen(), "cleanSelectedButton")
            compare(clean.enabled, true)
            compare(clean.opacity, 1)
            verify(Qt.colorEqual(child(row(1), "rowShape").color, UI.selectedRowBG))
            verify(Qt.colorEqual(child(row(0), "rowShape").color, UI.surface))
            waitForRendering(view, 1000)
            grabImage(view).save(fixture.artefactDir + "/dev-junk.png")
        }

        function test_2_tickByHandAndClean() {
            mouseClick(child(row(0), "junkCheckbox"))
            compare(ticked(0), true)
            verify(Qt.colorEqual(child(row(0), "rowShape").color, UI.selectedRowBG))
            compare(child(screen(), "reclaimTotal").text, "Reclaim 130.0 MB")
            mouseClick(child(row(1), "junkCheckbox"))
            mouseClick(child(row(2), "junkCheckbox"))
            compare([ticked(0), ticked(1), ticked(2)], [true, false, false])
            compare(child(screen(), "reclaimTotal").text, "Reclaim 60.0 MB")

            mouseClick(child(screen(), "cleanSelectedButton"))
            compare(AppState.removalSheet.presented, true)
            const request = fixture.presentedRequest()
            compare(request.confirmationText, "node_modules")
            compare(request.contentsOnly, false)
            compare(request.rows.length, 1)
            compare(request.rows[0].name, "node_modules — web")
            compare(request.targets, [{ path: fixture.home + "/proj/web/node_modules", contentsOnly: false, excluded: [] }])
        }

        function test_3_reviewAndBackTicksTheDefaultsAgain() {
            mouseClick(child(row(3), "reviewButton"))
            compare(AppState.section, "Browse")
            compare(AppState.browsePath, fixture.home + "/Library/Containers/com.docker.docker")
            openSection("Dev Junk")
            compare([ticked(0), ticked(1), ticked(2)], [false, true, true])
            compare(child(screen(), "reclaimTotal").text, "Reclaim 70.0 MB")
        }

        function test_3b_theKeyboardTicksToo() {
            const box = child(row(0), "junkCheckbox")
            box.forceActiveFocus(Qt.TabFocusReason)
            compare(child(box, "focusRing").visible, true)
            keyClick(Qt.Key_Space)
            compare(ticked(0), true)
            compare(child(screen(), "reclaimTotal").text, "Reclaim 130.0 MB")
            keyClick(Qt.Key_Space)
            compare(ticked(0), false)
        }

        function test_4_onlyAdvice() {
            scanHomeWith([["Library/Containers/com.docker.docker/Docker.raw", 20000000]])
            openSection("Dev Junk")
            compare(child(row(0), "junkTitle").text, "Docker data")
            compare(child(row(0), "advisorySymbol").visible, true)
            compare(child(row(0), "junkCheckbox").visible, false)
            compare(child(row(0), "reviewButton").visible, true)
            compare(child(screen(), "reclaimTotal").text, "Reclaim 0 KB")
            const clean = child(screen(), "cleanSelectedButton")
            compare(clean.enabled, false)
            compare(clean.opacity, 0.5)
            const before = fixture.presentedRequest()
            mouseClick(clean)
            compare(fixture.presentedRequest(), before)
        }

        function test_5_cleanMachine() {
            scanHomeWith([["Documents/essay.pdf", 1000000]])
            openSection("Dev Junk")
            const message = child(screen(), "emptyMessage")
            compare(message.visible, true)
            compare(message.text, "No developer junk found — clean machine!")
            compare(child(screen(), "junkList").visible, false)
            compare(child(screen(), "actionBar").visible, false)
        }
    }
}
