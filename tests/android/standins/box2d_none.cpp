// A stand-in library's own code: none; its API comes from the library it links.
namespace mf_standin {}
