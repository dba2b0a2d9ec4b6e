#pragma once
// The run slots that the matrices of several test programs share when they run at once: a pipe
// named by QVR_FAULT_TOKENS holds one byte for each run that may go at a time; a matrix takes a
// byte before it starts a run and gives it back once the run has ended. Runs mostly wait on the
// link's and the flows' timers, so the programs' flows go side by side, and no program's last
// few runs, or its flow's fault-free run, leave the processors idle. Without the variable there
// is no shared bound, and each matrix keeps only its own.

class RunTokens {
public:
    RunTokens();
    ~RunTokens();
    RunTokens(const RunTokens &) = delete;
    RunTokens &operator=(const RunTokens &) = delete;

    bool take();    // a slot, if one is free now
    void give();    // a slot taken back

private:
    int mPipe = -1;
    int mHeld = 0;
};
