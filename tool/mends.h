// The mends that the catalogue proves before it says them (an entry's PROVE): each kind of edit
// made in a copy of the learner's file, which the caller's compiler then compiles; a mend is
// said only where that compile shows the edit to mend the fault.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "catalogue.h"
#include "diagnostics.h"

namespace lessons {

// A compile of the edited copy that proves a mend before it is said.
struct ProofRun {
    int status = 0;
    std::string messages;
};
// Compiles `copy`, a file's text with an edit made, as the file `file` was compiled, with the
// extra options (-fsyntax-only first); its messages name it as `file`, and only its errors are
// read.
using ProofCompiler = std::function<ProofRun(const std::string& file, const std::string& copy,
                                             const std::vector<std::string>& extra)>;

// Where the explainer's place (WHERE) puts the edit.
struct EditPlace {
    long line = 0;       // 0: the diagnostic's own line
    bool atEnd = false;  // a brace added after the file's last line
    std::size_t at = 0;  // the byte of the line, for a `;`
};

// The entry's mend for the diagnostic in `lines` (the learner's file that it names), as the
// catalogue words it; empty where the mend is an edit (PROVE) that, made in a copy and compiled
// by `prove`, leaves the first error in place or puts another error where the edit stands, and
// where there is no `prove`. Throws NoSuchPlace where the file does not hold what the
// diagnostic says of it.
std::string provenMend(const Entry& entry, const Diagnostic& d, const EditPlace& place,
                       const std::vector<std::string>& lines, bool gcc, const ProofCompiler& prove);

}  // namespace lessons
