#pragma once
// Posts one row of values to a web form as its fields "entry.<number>", in column order. The
// answer is waited for once and not inspected. Nothing in the game uses it; the address and the
// field numbers are configuration.

#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace Tolvan {

class GoogleFormLog {
public:
    // An absent (null) array of field numbers gives no fields.
    GoogleFormLog(std::string argUrl, const std::vector<int>* argFieldIDs);
    void AddField(int argID) { m_lstFieldIDs.push_back(argID); }

    // The form fields of a row: field i carries argValues[i], or "" past the end of the values.
    std::vector<std::pair<std::string, std::string>> FormOf(const std::vector<std::string>& argValues) const;
    // Posts the row and waits for the answer, one poll a step.
    Engine::Routine CoPost(std::vector<std::string> argValues) const;

    const std::string& url() const { return m_szUrl; }

private:
    std::string m_szUrl;
    std::vector<int> m_lstFieldIDs;
};

} // namespace Tolvan
