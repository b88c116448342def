// The root view of every window: the sidebar, a divider and the content area, whose screen follows the phase
// and, once results are published, the section; the toast lies over all of it.
import QtQuick
import Quarrow

Item {
    id: root
    objectName: "contentView"

    // Section changes cross-fade and toasts spring unless the user asks for reduced motion.
    readonly property bool reduceMotion: Accessibility.reduceMotion
    readonly property int sectionFadeDuration: 160
    // The type name of the screen shown now, for whoever needs to know which it is.
    readonly property string screenName: current ? current.screenName : ""

    property Item current: null
    property string currentKey: ""

    readonly property var phaseScreens: ({
        "welcome": "WelcomeView",
        "diskAccess": "DiskAccessView",
        "scanning": "ScanningView"
    })
    readonly property var sectionScreens: ({
        "System Data": "SystemDataView",
        "Dev Junk": "ReclaimableView",
        "Categories": "CategoriesView",
        "Browse": "BrowserView",
        "Treemap": "TreemapView",
        "Large Files": "LargeFilesView",
        "Search": "SearchView"
    })
    readonly property var screens: ({
        "WelcomeView": welcomeView,
        "DiskAccessView": diskAccessView,
        "ScanningView": scanningView,
        "SystemDataView": systemDataView,
        "ReclaimableView": reclaimableView,
        "CategoriesView": categoriesView,
        "BrowserView": browserView,
        "TreemapView": treemapView,
        "LargeFilesView": largeFilesView,
        "SearchView": searchView
    })

    function chosenScreen() {
        return AppState.phase === "done" ? sectionScreens[AppState.section] : phaseScreens[AppState.phase]
    }

    // A changed phase or section discards the old screen with all its own state and builds the new one afresh.
    function showChosenScreen() {
        const name = chosenScreen()
        const key = AppState.phase === "done" ? "done/" + AppState.section : AppState.phase
        if (key === currentKey)
            return
        // Only a change of section within the results fades; a change of phase replaces the screen at once.
        const fade = !reduceMotion && current !== null && currentKey.startsWith("done/") && key.startsWith("done/")
        const previous = current
        current = screenSlot.createObject(screenHost, { screenName: name, screen: screens[name], fade: fade })
        currentKey = key
        if (previous)
            previous.leave(fade)
        current.arrive(fade)
    }

    Component.onCompleted: showChosenScreen()

    Connections {
        target: AppState
        function onPhaseChanged() { root.showChosenScreen() }
        function onSectionChanged() { root.showChosenScreen() }
    }

    Row {
        anchors.fill: parent

        SidebarView {
            width: 220
            height: parent.height
        }

        Rectangle {
            objectName: "sidebarDivider"
            width: 1
            height: parent.height
            color: UI.cardBorder
        }

        Rectangle {
            id: contentArea
            objectName: "contentArea"
            width: parent.width - 221
            height: parent.height
            color: UI.canvas
            clip: true

            Item {
                id: screenHost
                anchors.fill: parent
            }
        }
    }

    ToastView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: parent.height
        reduceMotion: root.reduceMotion
    }

    Component {
        id: screenSlot
        Item {
            id: slot
            property string screenName
            property Component screen
            property bool fade: false
            objectName: "screenSlot"
            anchors.fill: parent
            opacity: 0

            Behavior on opacity {
                enabled: slot.fade
                // The desktop's own ease-out curve.
                NumberAnimation {
                    duration: root.sectionFadeDuration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
                }
            }

            function arrive(animated) {
                fade = animated
                opacity = 1
            }
            function leave(animated) {
                fade = animated
                enabled = false
                opacity = 0
                if (!animated)
                    visible = false
                destroy(animated ? root.sectionFadeDuration : 0)
            }

            Loader {
                anchors.fill: parent
                sourceComponent: slot.screen
            }
        }
    }

    Component { id: welcomeView; WelcomeView {} }
    Component { id: diskAccessView; DiskAccessView {} }
    Component { id: scanningView; ScanningView {} }
    Component { id: systemDataView; SystemDataView {} }
    Component { id: reclaimableView; ReclaimableView {} }
    Component { id: categoriesView; CategoriesView {} }
    Component { id: browserView; BrowserView {} }
    Component { id: treemapView; TreemapView {} }
    Component { id: largeFilesView; LargeFilesView {} }
    Component { id: searchView; SearchView {} }
}
