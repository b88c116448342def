// The sidebar after a scan of a folder outside the home folder: System Data and Categories cannot be chosen
// and say why; the other rows can; a Trash in the scanned folder is not the user's Trash.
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

    TestCase {
        name: "SidebarWithoutHome"
        when: windowShown

        function test_homeSectionsAreDimmed() {
            const view = createTemporaryObject(contentView, window, { width: window.width, height: window.height })
            fixture.prepareScan(5000000000, 0)
            AppState.startScan("/opt/projects")
            tryCompare(AppState, "phase", "done", 5000)
            compare(AppState.section, "Treemap")

            for (const section of ["System Data", "Categories"]) {
                const row = findChild(view, "navRow_" + section)
                compare(findChild(row, "navButton").enabled, false, section)
                compare(row.opacity, 0.45, section)
                compare(row.tooltip, "Scan your home folder or full Mac to see this", section)
                mouseMove(row, row.width / 2, row.height / 2)
                tryCompare(row, "hovering", true)
                verify(Qt.colorEqual(row.fill, "transparent"), section)
                compare(findChild(row, "navRowHover").opacity, 0, section)
                mouseClick(row)
                compare(AppState.section, "Treemap")
            }
            for (const section of ["Dev Junk", "Browse", "Treemap", "Large Files", "Search"]) {
                const row = findChild(view, "navRow_" + section)
                compare(findChild(row, "navButton").enabled, true, section)
                compare(row.tooltip, "", section)
            }
            compare(findChild(view, "navRow_Treemap").isSelected, true)
            compare(findChild(view, "trashBanner").visible, false)
        }
    }
}
