// ErrorText: the text of a caught error as the screens show it.
#pragma once

#include <QString>
#include <exception>

// The one French description of every error a screen can meet: the core's and the store's
// (describeError), any DescribedError's (the calendar file's, the notification service's), the
// receipt reader's and the two validations'. A text that is not the program's own (a library's,
// the notification service's) goes to the log, and the user reads a French sentence instead.
QString errorText(const std::exception& error);

// "Le fichier « name » n’a pas pu être enregistré (reason)." for a failed write of `path`;
// systemError is the errno value the write gave.
QString fileWriteErrorText(const QString& path, int systemError);
