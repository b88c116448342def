// The categories screen as a user meets it, at the window's minimum size: the headline and bar over the home
// folder's totals, a card per total, and the cards' actions: "Review files" opens the browser at the folder,
// the section cards select their sections, and cards without an action do nothing.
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
        name: "CategoriesView"
        when: windowShown

        property var view: null

        function initTestCase() {
            // Screens replace one another at once, without a cross-fade.
            Accessibility.reduceMotion = true
            fixture.makeFile("Movies/holiday.mov", 3000000)
            fixture.makeFile("Downloads/setup.dmg", 2500000)
            fixture.makeFile("Documents/report.pdf", 1200000)
            fixture.makeFile(".npm/_cacache/blob", 900000)
            fixture.makeFile("Library/Caches/app/cache.db", 700000)
            fixture.makeFile("notes", 400000)
            // A thousandth of the total, or less: its segment is still 2 points wide.
            fixture.makeFile("song.mp3", 8192)
            AppState.startScan(fixture.home)
            tryCompare(AppState, "phase", "done", 10000)
            view = contentView.createObject(window, { width: window.width, height: window.height })
            verify(view)
            AppState.section = "Categories"
            showCategories()
        }

        // Any warning during a test function fails it.
        function init() {
            failOnWarning(/.?/)
        }

        function cleanupTestCase() {
            view.destroy()
        }

        // In the screen shown now, not in one that is leaving.
        function child(name) {
            const item = findChild(view.current, name)
            verify(item, name)
            return item
        }
        function card(name) { return child("card_" + name) }
        // Back on the screen, built afresh, once its grid is laid out.
        function showCategories() {
            AppState.section = "Categories"
            tryVerify(() => findChild(view.current, "card_System Data") !== null && card("System Data").y > 0)
        }

        function test_1_headlineBarAndCards() {
            verify(child("categoriesHeadline").text.startsWith("Where your "))
            verify(child("categoriesHeadline").text.endsWith(" lives"))
            const names = child("categoriesModel").cards.map(c => c.name)
            compare(names, ["Photos & Videos", "Downloads", "Documents", "Developer Junk", "System Data", "Other",
                            "Music & Audio"])
            const bar = child("categoryBar")
            compare(bar.widths.length, names.length)
            compare(bar.widths[names.length - 1], 2)
            compare(bar.width, window.width - 221 - 48)
            // Four cards to a row.
            compare(card("Photos & Videos").y + card("Photos & Videos").height / 2,
                    card("Developer Junk").y + card("Developer Junk").height / 2)
            verify(card("System Data").y > card("Photos & Videos").y)
            verify(card("Downloads").height >= 128)
            compare(findChild(card("Downloads"), "cardAction").text, "Review files")
            compare(findChild(card("Developer Junk"), "cardAction").text, "See what's reclaimable")
            compare(findChild(card("System Data"), "cardAction").text, "See what's inside")
            compare(findChild(card("Other"), "cardAction").visible, false)
            compare(findChild(card("Downloads"), "cardBlurb").text, "Old downloads you probably forgot about.")
            grabImage(view).save(fixture.artefactDir + "/categories.png")
        }

        function test_2_cardsWithoutAnActionAreDisabled() {
            // Photos & Videos counts only ~/Movies here; its card would open ~/Pictures, which is not there.
            for (const name of ["Photos & Videos", "Other", "Music & Audio"]) {
                compare(card(name).enabled, false, name)
                mouseClick(card(name))
                compare(AppState.section, "Categories", name)
            }
        }

        function test_3_sectionCards() {
            mouseClick(card("Developer Junk"))
            compare(AppState.section, "Dev Junk")
            showCategories()
            mouseClick(card("System Data"))
            compare(AppState.section, "System Data")
            showCategories()
        }

        function test_4_reviewFilesOpensTheBrowserThere() {
            mouseClick(card("Downloads"))
            compare(AppState.section, "Browse")
            compare(AppState.browsePath, fixture.home + "/Downloads")
            tryVerify(() => findChild(view.current, "BrowserView") !== null)
            const browser = child("browserModel")
            compare(browser.crumbs, ["your home folder", "Downloads"])
            verify(findChild(child("browserList"), "browserRow_setup.dmg"))
            grabImage(view).save(fixture.artefactDir + "/categories-review.png")

            // Shown again later, the browser opens the same folder.
            showCategories()
            AppState.section = "Browse"
            tryVerify(() => findChild(view.current, "BrowserView") !== null)
            compare(child("browserModel").crumbs, ["your home folder", "Downloads"])
        }

        // Tab reaches the cards that act, with their focus ring, and Space acts; cards without an action are
        // passed over.
        function test_5_theKeyboardReachesTheCards() {
            showCategories()
            let focused = null
            for (let i = 0; i < 40 && !focused; ++i) {
                keyClick(Qt.Key_Tab)
                const item = window.Window.activeFocusItem
                if (item && item.objectName.startsWith("card_"))
                    focused = item
            }
            verify(focused, "a card with the keyboard focus")
            compare(focused.objectName, "card_Downloads")
            compare(findChild(focused, "focusRing").visible, true)
            keyClick(Qt.Key_Space)
            compare(AppState.section, "Browse")
        }
    }
}
