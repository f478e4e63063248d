// ReferenceDataMaintenance: the duplicate merge the main window runs after each import, behind a protection step.
#pragma once

#include <functional>

class ModelContext;

// fusionnerLesDoublons() merges duplicate reference rows only after the caller's protection step
// (a protective backup) has succeeded, runs one merge at a time, and runs exactly one more cycle
// when it was asked again, however many times, while a cycle was running. Its two flags live for
// the process; everything happens on the main thread, and the only wait is the one for the
// protection's answer, during which the event loop runs (and a second call only sets the flag).
class ReferenceDataMaintenance
{
public:
    ReferenceDataMaintenance() = delete;

    // The answer of a protection step: true when the protection succeeded.
    using ProtectionReply = std::function<void(bool succeeded)>;
    // The protection step: it starts its work and calls the reply once, then or later through
    // the event loop, on the main thread (a reply from another thread is posted to it; any reply
    // after the first is ignored). A step that never replies leaves the merge running.
    using Protection = std::function<void(ProtectionReply reply)>;

    // One merge of the context's duplicates, with the protection when one is given (without one
    // the merge runs directly). Never throws: a failed protection postpones the merge and logs
    // "Copie de protection impossible : fusion des référentiels reportée"; a failed merge logs
    // "Fusion des référentiels impossible : <description>" and the cycles go on. When the duplicate
    // test cannot answer, the protected path is taken as if there were duplicates.
    //
    // `finished` runs once this call is over: at once for a call that only asked again, else when
    // the operation has gone back to idle. The context must outlive the operation (the main
    // context does); a context destroyed while the protection runs ends the operation.
    static void fusionnerLesDoublons(
        ModelContext& context, Protection protection = {}, std::function<void()> finished = {});

    // The process-wide flags: a call is running; a call arrived meanwhile.
    static bool mergeInProgress();
    static bool mergeAskedAgain();
};
