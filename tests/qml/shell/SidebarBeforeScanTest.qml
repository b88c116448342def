// The sidebar before any result: every section row disabled and explained, the volume card at its edge values,
// no notice, no banner, no Rescan, in each phase that comes before a published scan.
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
        id: test
        name: "SidebarBeforeScan"
        when: windowShown

        readonly property var sections: ["System Data", "Dev Junk", "Categories", "Browse", "Treemap",
                                         "Large Files", "Search"]
        property var view: null

        function initTestCase() {
            view = contentView.createObject(window, { width: window.width, height: window.height })
            verify(view)
        }

        function cleanupTestCase() {
            fixture.releaseScan()
            view.destroy()
        }

        function child(name) {
            const item = findChild(view, name)
            verify(item, name)
            return item
        }

        function verifyNothingChosenYet(phase) {
            compare(AppState.phase, phase)
            for (const section of sections) {
                const row = child("navRow_" + section)
                compare(findChild(row, "navButton").enabled, false, section)
                compare(row.isSelected, false, section)
                compare(row.opacity, 0.45, section)
                compare(row.tooltip, "Run a scan first", section)
                compare(findChild(row, "navTitle").text, section)
            }
            compare(child("unreadableNotice").visible, false)
            compare(child("trashBanner").visible, false)
            compare(child("rescanButton").visible, false)
            compare(child("volumeCard").visible, true)
        }

        function test_1_welcome() {
            verifyNothingChosenYet("welcome")
        }

        function test_2_aDisabledRowExplainsItselfWithoutLightingUp() {
            const row = child("navRow_Browse")
            mouseMove(row, row.width / 2, row.height / 2)
            tryCompare(row, "hovering", true)
            verify(Qt.colorEqual(row.fill, "transparent"))
            compare(findChild(row, "navRowHover").opacity, 0)
            mouseClick(row)
            compare(AppState.phase, "welcome")
            compare(AppState.section, "System Data")
            mouseMove(window, 700, 400)
        }

        function test_3_volumeCard_data() {
            return [
                { tag: "capacity unknown", total: 0, free: 0, freeText: "0 KB", line: "0% used · 0 KB total", bar: 0 },
                { tag: "0.999 used", total: 1000000000000, free: 1000000000, freeText: "1.00 GB",
                  line: "99% used · 1000 GB total", bar: 0.999 },
                { tag: "negative fraction", total: 500000000000, free: 750000000000, freeText: "750 GB",
                  line: "-50% used · 500 GB total", bar: 0 },
                { tag: "nothing free", total: 250000000000, free: 0, freeText: "0 KB",
                  line: "100% used · 250 GB total", bar: 1 },
            ]
        }

        function test_3_volumeCard(data) {
            fixture.setVolume(data.total, data.free)
            compare(child("volumeFree").text, data.freeText)
            compare(child("usageLine").text, data.line)
            const bar = child("usageBar")
            fuzzyCompare(child("usageFill").width, bar.width * data.bar, 0.01)
            compare(child("usageFill").visible, data.bar > 0)
        }

        function test_4_diskAccessAndScanning() {
            AppState.showDiskAccess()
            verifyNothingChosenYet("diskAccess")
            fixture.holdNextScan()
            AppState.startScan(fixture.home)
            verifyNothingChosenYet("scanning")
            fixture.releaseScan()
            tryCompare(AppState, "phase", "done", 5000)
            // Once published, the section that the state chose is selected and every row can be chosen.
            compare(child("navRow_System Data").isSelected, true)
            compare(findChild(child("navRow_Search"), "navButton").enabled, true)
            compare(child("rescanButton").visible, true)
        }
    }
}
