import QtQuick 2.15
import QtQuick.Controls.impl 2.15

// A monochrome picture drawn in one colour. The tint is applied to the image itself
// (no shader), so it renders with every scene-graph backend.
IconImage {
    fillMode: Image.PreserveAspectFit
    smooth: true
    color: "white"
}
