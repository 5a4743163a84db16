// Creator library.
