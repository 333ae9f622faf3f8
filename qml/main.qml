import QtQuick 2.15
import AppMainWindow 1.0

AppMainWindow {
    id: appMainWindow
}
