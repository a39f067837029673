#pragma once

// Pieces that the sender's sources share: a source as a bin of its own,
// and a device opened once to see whether it can be used at all.

#include <gst/gst.h>

#include <initializer_list>
#include <string>

// A bin of elements linked in order, with the last one's output as its own
// pad "src". A source that fails sends EOS: the bin never passes it on, as
// it would end the stream of whatever the source feeds.
GstElement* MakeChain(const std::string& name, std::initializer_list<GstElement*> elements);

// Opens the device's element and closes it again. It is in no pipeline yet,
// so it gets a bus of its own for the reason, which goes to *failure.
bool OpensDevice(GstElement* element, std::string* failure);
