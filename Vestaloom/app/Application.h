// Application: how the program starts, shared by main() and the tests that drive the whole program.
#pragma once

#include <QStringList>
#include <memory>

class AppShell;
class InstanceChannel;
class PromptService;

namespace Application
{

// The process's names, icon, locale and resources, before anything reads them.
void prepare();

// What main() does once it knows it is the one instance: the shell over the real store with the
// standard user defaults, what later launches hand over through the channel (when it listens)
// routed to it, and its first window brought forward. Tests give scripted prompts.
std::unique_ptr<AppShell> start(
    const QStringList& arguments, InstanceChannel* channel, std::unique_ptr<PromptService> prompts);

// What main() does once the event loop has ended: the channel (when there is one) stops
// listening first, so a launch or a link arriving during the wait starts a program of its own
// instead of being handed to one that has closed its windows; then the shell finishes its work.
void finish(AppShell& shell, InstanceChannel* channel);

} // namespace Application
