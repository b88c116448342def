// The screen shown while a scan runs.
import QtQuick
import Quarrow

PlaceholderScreen {
    objectName: "ScanningView"
    title: "Scanning"
    detail: AppState.scanStage + " · " + AppState.progressFiles + " files · " + UI.fmtBytes(AppState.progressBytes)
}
