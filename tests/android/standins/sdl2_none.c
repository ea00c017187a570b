/* A stand-in library's own code: none; its API comes from the library it links. */
typedef int mf_standin_is_empty;
