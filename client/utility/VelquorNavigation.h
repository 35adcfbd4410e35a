#pragma once

class Callout;
class SlideViewTransition;

// The client's moves on the view stack: the slide every push uses, going back, and signing
// out (which also ends the reminders' refresh, the user's lists and the server session; the
// reminders already shown stay).
class VelquorNavigation
{
public:
    // The one slide of the program, set again on every call (1.5 s down with a bounce,
    // pushing the old view out, input held while it plays).
    static SlideViewTransition *slide();
    // Pops the top screen with the stack's default transition.
    static void back();
    // Stops the callback refresh, returns to the login screen in one step, empties the
    // lists that belong to the signed-in user, forgets the user and the server session.
    static void signOut();
    // Closes the callout when there is one; harmless for none.
    static void close(Callout *callout);

    VelquorNavigation() = delete;
};
