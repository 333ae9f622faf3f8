#pragma once

#include <QByteArray>

// Every effect, dependency, common, drum and firmware file of the built-in demo
// library carries this text in bytes that no reader of the format interprets
// (the last 16 bytes of effect and support files, a spare header field of ZIC
// files), so that synthetic data can be told from a real module before it is
// sent to a pedal.
namespace DemoMarker {

// "STOMPVAULT-DEMO"
QByteArray text();
// The marker as stored in a file: the text and a zero byte, 16 bytes.
QByteArray block();
// True when the data holds the marker anywhere.
bool contains(const QByteArray &data);

// Where the demo ZDL files keep their run-length compressed 128 x 64 picture.
constexpr int zdlIconOffset = 0x100;

}
