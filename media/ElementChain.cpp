#include "media/ElementChain.h"

#include "media/GstPointers.h"

namespace
{

GstPadProbeReturn DropEndOfStream(GstPad*, GstPadProbeInfo* info, gpointer)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    return GST_EVENT_TYPE(event) == GST_EVENT_EOS ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_OK;
}

// Why an element failed to start, from the bus it was given for the check.
std::string FirstError(GstBus* bus)
{
    GstMessagePtr message(gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR));
    if ( !message )
        return "it cannot be opened";
    GError* error = nullptr;
    gst_message_parse_error(message.get(), &error, nullptr);
    const GErrorPtr owned(error);
    return error ? error->message : "it cannot be opened";
}

} // anonymous namespace

GstElement* MakeChain(const std::string& name, std::initializer_list<GstElement*> elements)
{
    GstElement* bin = gst_bin_new(name.c_str());
    GstElement* previous = nullptr;
    for ( GstElement* element : elements )
    {
        gst_bin_add(GST_BIN(bin), element);
        if ( previous )
            gst_element_link(previous, element);
        previous = element;
    }
    GstPadPtr output(gst_element_get_static_pad(previous, "src"));
    GstPad* ghost = gst_ghost_pad_new("src", output.get());
    gst_pad_add_probe(ghost, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, DropEndOfStream, nullptr,
                      nullptr);
    gst_element_add_pad(bin, ghost);
    return bin;
}

bool OpensDevice(GstElement* element, std::string* failure)
{
    GstBusPtr bus(gst_bus_new());
    gst_element_set_bus(element, bus.get());
    const bool opens = gst_element_set_state(element, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
    if ( !opens )
        *failure = FirstError(bus.get());
    gst_element_set_state(element, GST_STATE_NULL);
    gst_element_set_bus(element, nullptr);
    return opens;
}
