/*
 * Turns a comma-separated list of OPERATION=FAULT entries into a map from operation to fault, and
 * back into text. Parsing trims each entry, looks both names up in the enumeration name tables,
 * then checks that the pair makes sense before storing it. The first bad entry ends parsing with a
 * message and no partial result.
 */
#include "platform/games_faults.h"

namespace dv {

namespace {

bool isSignIn(GamesOperation op) {
    return op == GamesOperation::SignIn || op == GamesOperation::ManualSignIn;
}

// Sign-ins are refused, cancelled or time out; requests fail as the service's statuses say.
bool applies(GamesOperation op, GamesFault fault) {
    switch (fault) {
        case GamesFault::Refused:
        case GamesFault::Canceled:
            return isSignIn(op);
        case GamesFault::Timeout:
        case GamesFault::Internal:
            return true;
        case GamesFault::Auth:
        case GamesFault::BadInput:
            return !isSignIn(op);
    }
    // Reached only by a value outside the enumeration, since each named fault returns above.
    return false;
}

template <class E>
std::string memberList() {
    std::string out;
    for (const auto& [name, value] : EnumNames<E>::members)
        out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

// Matches the table's spelling exactly, including case: "cancelled" is found, "Canceled" is not.
template <class E>
std::optional<E> member(const std::string& name) {
    for (const auto& [n, value] : EnumNames<E>::members) {
        if (name == n)
            return value;
    }
    return std::nullopt;
}

// Strips spaces and tabs at the ends only: "  a b " has its first kept character at 2 and its last
// at 4, giving the three characters "a b".
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<GamesFaults> GamesFaults::parse(const std::string& list, std::string& error) {
    GamesFaults faults;
    std::size_t start = 0;
    // With "a=b,c=d" (7 characters) `start` goes 0, 4, 8 and the loop ends. A missing comma counts
    // as the end of the list, so `start` passes the size after the last entry.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string entry = trimmed(list.substr(start, comma - start));
        start = comma + 1;
        // Lets an empty list, a doubled comma or a trailing comma through without an error.
        if (entry.empty())
            continue;
        // Splits at the first "=", so "read=auth=x" is refused for the unknown fault "auth=x".
        const auto equals = entry.find('=');
        if (equals == std::string::npos) {
            error = "games fault \"" + entry + "\" needs OPERATION=FAULT";
            return std::nullopt;
        }
        const std::string opName = trimmed(entry.substr(0, equals));
        const std::string faultName = trimmed(entry.substr(equals + 1));
        const auto op = member<GamesOperation>(opName);
        if (!op) {
            error = "games fault \"" + entry + "\": unknown operation \"" + opName +
                    "\" (operations: " + memberList<GamesOperation>() + ")";
            return std::nullopt;
        }
        const auto fault = member<GamesFault>(faultName);
        if (!fault) {
            error = "games fault \"" + entry + "\": unknown fault \"" + faultName +
                    "\" (faults: " + memberList<GamesFault>() + ")";
            return std::nullopt;
        }
        // Both names are known by now, but "sign-in=auth" or "read=refused" still pairs a fault
        // with the wrong kind of request.
        if (!applies(*op, *fault)) {
            error = "games fault \"" + entry + "\": " + opName + " cannot fail with " + faultName +
                    " (sign-ins: refused, cancelled, timeout, internal; other "
                    "requests: timeout, internal, auth, bad-input)";
            return std::nullopt;
        }
        // A repeated operation keeps its last fault: "read=auth,read=timeout" leaves timeout.
        faults.faults_[*op] = *fault;
    }
    return faults;
}

std::optional<GamesFault> GamesFaults::of(GamesOperation operation) const {
    if (auto it = faults_.find(operation); it != faults_.end())
        return it->second;
    return std::nullopt;
}

// Operations that `other` doesn't mention keep their present fault.
void GamesFaults::overrideWith(const GamesFaults& other) {
    for (const auto& [op, fault] : other.faults_)
        faults_[op] = fault;
}

// The map sorts by enumerator order, not input order: "commit=timeout,sign-in=cancelled" comes
// back as "sign-in=cancelled,commit=timeout".
std::string GamesFaults::toString() const {
    std::string out;
    for (const auto& [op, fault] : faults_)
        out += (out.empty() ? "" : ",") + std::string(enumName(op)) + "=" + enumName(fault);
    return out;
}

}  // namespace dv
