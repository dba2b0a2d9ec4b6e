#pragma once
// The pictures beside what a device-data or transfer screen builds or moves: the schedule, the
// chimes, the messages and the broadcast history, each in an active and an inactive look.

class QLabel;

enum class TransferPicture { Schedule, Chimes, Messages, History };

// Shows the picture in its active or inactive look, `side` pixels square.
void showTransferPicture(QLabel *img, TransferPicture picture, bool active, int side = 32);
// A count label and its picture: the label enabled and the picture active exactly while the
// label shows a number above 0.
void showCountPicture(QLabel *img, QLabel *count, TransferPicture picture, int side = 32);
