// The disk access screen before and after a check, with access confirmed and not; the checks that follow the
// user back from System Settings; and no check at all while nothing happens.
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

    // Every position a scroll area passes through, so that an overshoot between two samples is seen too.
    Connections {
        id: scrolling
        target: null
        property real lowest: 0
        property real highest: 0
        function reset() {
            lowest = target.contentY
            highest = target.contentY
        }
        function onContentYChanged() {
            lowest = Math.min(lowest, target.contentY)
            highest = Math.max(highest, target.contentY)
        }
    }

    TestCase {
        name: "DiskAccessView"
        when: windowShown

        property var root: null

        function init() {
            fixture.setDiskAccess(false)
            root = createTemporaryObject(contentView, window, { width: window.width, height: window.height })
        }

        function screen() {
            return findChild(root, "DiskAccessView")
        }

        function buttons() {
            const view = screen()
            return {
                primary: findChild(view, "primaryAccessButton"),
                secondary: findChild(view, "secondaryAccessButton"),
                relaunch: findChild(view, "relaunchButton"),
                status: findChild(view, "accessStatus"),
                statusText: findChild(view, "accessStatusText")
            }
        }

        function test_0_backOnAFirstLaunchLeadsToWelcome() {
            AppState.showDiskAccess()
            mouseClick(findChild(screen(), "backButton"))
            compare(AppState.phase, "welcome")
        }

        function test_1_beforeAndAfterTheFirstCheck() {
            const probes = fixture.probeCount
            AppState.showDiskAccess()
            const view = screen()
            verify(view)
            // The first check runs just after the screen is shown, not while it is being built.
            compare(view.hasChecked, false)
            let b = buttons()
            compare(b.primary.text, "Open System Settings")
            compare(b.secondary.text, "Check access")
            compare(b.status.visible, false)
            compare(b.relaunch.visible, false)
            compare(findChild(view, "installedAppNote").visible, true)

            tryCompare(view, "hasChecked", true)
            compare(fixture.probeCount, probes + 1)
            compare(b.status.visible, true)
            compare(b.statusText.text, "Disk access hasn’t been confirmed yet.")
            verify(Qt.colorEqual(b.statusText.color, UI.textSecondary))
            compare(b.primary.text, "Open System Settings")
            waitForRendering(root, 1000)
            grabImage(root).save(fixture.artefactDir + "/disk-access.png")
        }

        function test_2_checkAccessFindsItGranted() {
            AppState.showDiskAccess()
            const view = screen()
            tryCompare(view, "hasChecked", true)
            fixture.setDiskAccess(true)
            mouseClick(buttons().secondary)
            const b = buttons()
            compare(AppState.diskAccessConfirmed, true)
            compare(b.primary.text, "Scan my disk")
            compare(b.secondary.text, "Open System Settings")
            compare(b.relaunch.visible, false)
            compare(b.statusText.text, "Disk access detected. Ready when you are.")
            verify(Qt.colorEqual(b.statusText.color, UI.safeText))
            waitForRendering(root, 1000)
            grabImage(root).save(fixture.artefactDir + "/disk-access-confirmed.png")

            fixture.holdNextScan()
            mouseClick(b.primary)
            compare(AppState.phase, "scanning")
            compare(AppState.scanPath, "/")
            fixture.releaseScan()
            tryCompare(AppState, "phase", "done", 5000)
        }

        function test_3_comingBackToTheApplicationChecksAgain() {
            AppState.showDiskAccess()
            const view = screen()
            tryCompare(view, "hasChecked", true)
            compare(AppState.diskAccessConfirmed, false)
            fixture.setDiskAccess(true)
            const probes = fixture.probeCount
            Shell.applicationActivated()
            compare(fixture.probeCount, probes + 1)
            compare(buttons().primary.text, "Scan my disk")
            compare(buttons().statusText.text, "Disk access detected. Ready when you are.")
        }

        function test_4_nothingIsCheckedWhileNothingHappens() {
            AppState.showDiskAccess()
            tryCompare(screen(), "hasChecked", true)
            const probes = fixture.probeCount
            wait(300)
            compare(fixture.probeCount, probes)
        }

        function test_5_scanMyDiskWithoutAccessStaysOnTheScreen() {
            AppState.showDiskAccess()
            const view = screen()
            tryCompare(view, "hasChecked", true)
            fixture.setDiskAccess(true)
            view.checkAccess()
            // Access went away again before the scan was asked for.
            fixture.setDiskAccess(false)
            mouseClick(buttons().primary)
            compare(AppState.phase, "diskAccess")
            compare(screen(), view)
            compare(view.hasChecked, true)
            compare(buttons().primary.text, "Open System Settings")
            compare(buttons().statusText.text, "Disk access hasn’t been confirmed yet.")
        }

        function test_5b_aFailedRelaunchIsReportedAndCanBeTriedAgain() {
            AppState.showDiskAccess()
            const view = screen()
            view.relaunching = true
            compare(buttons().relaunch.text, "Relaunching…")
            compare(buttons().relaunch.enabled, false)
            Shell.relaunchFailed("Quarrow couldn’t reopen.")
            compare(view.relaunching, false)
            compare(buttons().relaunch.text, "Relaunch Quarrow")
            compare(buttons().relaunch.enabled, true)
            compare(AppState.toast.message, "Quarrow couldn’t reopen.")
            AppState.clearToast()
        }

        function test_6_backReturnsWhereTheUserCameFrom() {
            // The earlier tests published a scan of the whole disk, so Back leads to the results.
            AppState.showDiskAccess()
            mouseClick(findChild(screen(), "backButton"))
            compare(AppState.phase, "done")
        }

        // At the smallest window the screen is taller than the window: its scroll bar shows that it goes on, and
        // the wheel takes it to either end and stops there, without passing it and springing back.
        function test_8_atTheMinimumSizeItScrollsToItsEndsAndStops() {
            root.destroy()
            root = createTemporaryObject(contentView, window, { width: 1100, height: 720 })
            AppState.showDiskAccess()
            const view = screen()
            tryCompare(view, "hasChecked", true)
            const flick = view.flickable
            const end = flick.contentHeight - flick.height
            verify(end > 20, "the screen fits at 1100 × 720: " + flick.contentHeight)
            const bar = findChild(view, "scrollBar")
            verify(bar.visible && bar.width > 0)
            verify(bar.contentItem.opacity > 0.3 && bar.contentItem.width >= 6)
            waitForRendering(root, 1000)
            grabImage(root).save(fixture.artefactDir + "/disk-access-1100x720.png")

            scrolling.target = flick
            scrolling.reset()
            for (let turn = 0; turn < 20; ++turn)
                mouseWheel(view, view.width / 2, view.height / 2, 0, -120)
            tryVerify(() => Math.abs(flick.contentY - end) < 1, 3000)
            wait(400)
            verify(Math.abs(flick.contentY - end) < 1, flick.contentY + " ≠ " + end)
            verify(scrolling.highest <= end + 0.5, "passed the end: " + scrolling.highest + " > " + end)
            // The last note is whole on screen.
            const note = findChild(view, "installedAppNote")
            const bottom = note.mapToItem(view, 0, note.height).y
            verify(bottom <= view.height, bottom + " > " + view.height)

            scrolling.reset()
            for (let turn = 0; turn < 20; ++turn)
                mouseWheel(view, view.width / 2, view.height / 2, 0, 120)
            tryVerify(() => Math.abs(flick.contentY) < 1, 3000)
            wait(400)
            verify(Math.abs(flick.contentY) < 1, flick.contentY)
            verify(scrolling.lowest >= -0.5, "passed the top: " + scrolling.lowest)
            scrolling.target = null
        }
    }
}
