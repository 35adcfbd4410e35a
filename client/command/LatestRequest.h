#pragma once

#include <QtGlobal>

// Numbers the requests of one kind of command, so that a reply can tell whether a request of
// its kind has been sent after its own. Where a screen shows the answer to the request asked
// for last (a report, a contact's history), an earlier request's reply, which may come in
// after the later one's, is no longer wanted: neither its rows, nor its fault, nor the end of
// the wait, which the later reply ends.
template <typename Command> class LatestRequest
{
public:
    // Called as the request is sent.
    void take() { m_number = ++s_last; }
    // Whether a request of this kind has been sent since this one.
    bool overtaken() const { return m_number != s_last; }

private:
    static inline quint64 s_last = 0;
    quint64 m_number = 0;
};
