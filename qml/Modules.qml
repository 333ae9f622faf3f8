// The Qt modules the window imports, read on their own before the window's files. The loader
// thread has the interface thread set up each module it reads and waits for it, so they are read
// while the interface thread waits anyway; the window's own files, which need nothing of the
// interface thread, are then read while it makes the controllers.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Universal 2.15
import QtQuick.Controls.impl 2.15
import QtQuick.Layouts 1.15
import QtQuick.Templates 2.15
import QtQuick.Window 2.15
import Qt.labs.settings 1.1

QtObject {}
