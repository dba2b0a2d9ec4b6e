#pragma once
// Whether a file's cause (tellFileCause) has been told since it began: a store that answers only
// true or false has failed on a lock or a disk, which it told, when this says so, and on its
// contents otherwise.

class FileCauseWatch {
public:
    FileCauseWatch();
    bool told() const;

private:
    int mToldBefore;
};
