#pragma once
// The link's receive wait in a test against the fake unit: long for every answer the unit
// gives, short only for the one a scenario rule withholds or spoils, from the moment the unit
// applies that rule until the link sends its next frame. A short wait over a whole session
// times out on a busy machine where the unit's answers come late.

class FakeUnit;
class QVRTcpipSocket;

void receiveWaitShortAtFault(FakeUnit &unit, QVRTcpipSocket *link, int ms);
