// The Search screen as the user types: nothing until two characters, the wait before the walk, the status line,
// the results largest first with their actions, a name that is not UTF-8 found by the rest of its name, and
// nothing found.
import QtQuick
import QtTest
import Quarrow

Rectangle {
    id: window
    color: UI.canvas
    width: 1100 - 221
    height: 720

    Component {
        id: searchView
        SearchView {}
    }

    TestCase {
        id: test
        name: "SearchView"
        when: windowShown

        property var view: null

        function initTestCase() {
            fixture.scanHome()
            tryCompare(AppState, "phase", "done", 5000)
        }

        // Any warning during a test function fails it.
        function init() {
            failOnWarning(/.?/)
            view = searchView.createObject(window, { width: window.width, height: window.height })
            verify(view)
        }

        function cleanup() {
            view.destroy()
            view = null
        }

        function child(name) {
            const item = findChild(view, name)
            verify(item, name)
            return item
        }

        function rowNames() {
            const list = child("fileRowsView")
            // The rows a user sees once the list has laid out what its model holds.
            list.forceLayout()
            const found = []
            const items = list.contentItem.children
            for (let i = 0; i < items.length; ++i)
                if (items[i].objectName === "fileRow")
                    found.push(items[i])
            return found.sort((a, b) => a.index - b.index).map(row => row.name)
        }

        function type(text) {
            const field = child("searchField")
            mouseClick(field)
            for (const c of text)
                keyClick(c)
        }

        function test_1_theScreenStartsEmpty() {
            compare(child("searchTitle").text, "Search everything you scanned")
            compare(child("searchField").text, "")
            compare(child("searchField").placeholderText, "File or folder name…")
            compare(child("searchStatus").visible, false)
            compare(rowNames(), [])
        }

        function test_2_typingSearchesAfterTheWait() {
            type("A")
            compare(child("searchStatus").visible, true)
            compare(child("searchStatus").text, "0 results, largest first")
            type("b")
            compare(child("searchStatus").text, "Nothing found for \"Ab\"")
            fixture.advance(249)
            wait(20)
            compare(rowNames(), [])
            fixture.advance(1)
            tryCompare(child("searchStatus"), "text", "2 results, largest first")
            compare(rowNames(), ["ABBA Gold.mp3", "lab.txt"])
            keyClick(Qt.Key_Return)
            compare(child("searchField").text, "Ab")
            compare(child("searchStatus").text, "2 results, largest first")
            grabImage(window).save(fixture.artefactDir + "/search-results.png")

            keyClick(Qt.Key_Backspace)
            compare(child("searchStatus").text, "0 results, largest first")
            compare(rowNames(), [])
        }

        function test_3_aNameThatIsNotUtf8IsFoundByTheRestOfIt() {
            type(" odd")
            fixture.advance(250)
            tryVerify(() => rowNames().length === 1)
            compare(rowNames(), [fixture.displayName("odd")])
            const list = child("fileRowsView")
            let row = null
            const items = list.contentItem.children
            for (let i = 0; i < items.length; ++i)
                if (items[i].objectName === "fileRow")
                    row = items[i]
            mouseClick(findChild(row, "revealButton"))
            tryVerify(() => fixture.lastRevealed("odd"))
            mouseClick(findChild(row, "trashButton"))
            verify(fixture.requested("odd"))
        }

        function test_4_nothingFound() {
            type("zzz")
            fixture.advance(250)
            wait(50)
            compare(child("searchStatus").text, "Nothing found for \"zzz\"")
            compare(rowNames(), [])
            grabImage(window).save(fixture.artefactDir + "/search-nothing-found.png")
        }

        // The field takes every key while it has the focus, so its ring shows whenever it has it.
        function test_5_theFieldShowsItsFocusRingWhileItHasTheFocus() {
            const ring = child("searchFieldFocusRing")
            compare(ring.visible, false)
            mouseClick(child("searchField"))
            compare(ring.visible, true)
            child("searchField").focus = false
            compare(ring.visible, false)
        }
    }
}
