#include "pieces/piedra.hpp"

namespace vorlen::pieces {

void Qpiedra::onCreate() {
    conGranada = 0;
    crearEspecial("Qspr_piedra", core::kOpacidadReposo);
}

void Qpiedra::describe(platform::FieldSink& sink) const {
    describePieza(sink);
    sink.field("conGranada", conGranada);
}

}  // namespace vorlen::pieces
